#!/usr/bin/env bash
# Compiles the page to WebAssembly with Debian's emscripten into <folder> (glintara.js, .wasm).
# Configures first when the folder has no cache, the settings differ from the last configure, or
# a CMake file is newer than it; a configure that fails leaves no cache, so the next build retries.
# Usage: web/build.sh <folder> <version> <build type> <site address> <messaging share link> <game service address> [sanitize ON|OFF]
set -euo pipefail
dir=$1 version=$2 type=$3 site=$4 share=$5 service=$6 sanitize=${7:-OFF}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
export NODE_PATH=/usr/share/nodejs

# An array: the share link holds "?", which must not be read as a file pattern.
settings=("-DCMAKE_BUILD_TYPE=$type" "-DGLINTARA_VERSION=$version" "-DGLINTARA_SITE_ORIGIN=$site"
          "-DGLINTARA_SHARE_LINK=$share" "-DGLINTARA_SERVICE_ORIGIN=$service" "-DGLINTARA_SANITIZE=$sanitize")
stamp=$dir/configured
if [ ! -f "$dir/CMakeCache.txt" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "${settings[*]}" ] ||
   [ -n "$(find "$here/CMakeLists.txt" "$root/cmake" -newer "$stamp" -print -quit)" ]; then
  rm -f "$stamp"
  if ! emcmake cmake -S "$here" -B "$dir" "${settings[@]}" >/dev/null; then
    rm -f "$dir/CMakeCache.txt"
    echo "web/build.sh: configuring the page failed" >&2
    exit 1
  fi
  echo "${settings[*]}" > "$stamp"
fi
cmake --build "$dir" --parallel "$(nproc)"
