#!/usr/bin/env bash
# Builds the updater's Windows install and its command-line tables with Debian's mingw-w64, with
# the two test programs around them: launcher.exe (the install as the desktop program runs it)
# and recorder.exe (the stand-in installer). Static, so wine needs no MinGW runtime DLLs.
# Usage: tests/windows/build.sh OUT-FOLDER
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
cxx=x86_64-w64-mingw32-g++-posix
command -v $cxx >/dev/null || { echo "build.sh: $cxx is missing (apt-get install g++-mingw-w64-x86-64-posix)" >&2; exit 2; }
mkdir -p "$out"
flags=(-std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -municode -static -I"$root")
$cxx "${flags[@]}" -o "$out/launcher.exe" "$root/tests/windows/launcher.cpp" "$root/tests/windows/no_zip.cpp" \
  "$root/src/update/windows_install.cpp" "$root/src/update/windows_temp_files.cpp" "$root/src/update/installer.cpp" \
  -lshell32 -lbcrypt
$cxx "${flags[@]}" -o "$out/recorder.exe" "$root/tests/windows/recorder.cpp" -lshell32
