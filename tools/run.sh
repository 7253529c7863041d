#!/usr/bin/env bash
# Starts the game: the desktop window where a display exists, else the web build on 127.0.0.1.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/src/glintara"
fi
port=${GLINTARA_PORT:-8080}
echo "glintara: serving the page; open the address below in a browser (Ctrl+C stops)."
exec "$build/tools/serve/glintara-serve" "$build/dist" "$port"
