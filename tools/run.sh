#!/usr/bin/env bash
# Starts the game: the desktop window where a display exists, else the game service with the web
# build on 127.0.0.1 (sync and hello work there: the page's service is its own origin).
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/src/glintara"
fi
port=${GLINTARA_PORT:-8080}
data=${XDG_DATA_HOME:-$HOME/.local/share}/glintara
mkdir -p "$data"
echo "glintara: serving the game at http://127.0.0.1:$port/ (open it in a browser; Ctrl+C stops)."
exec "$build/service/glintara-service" --host 127.0.0.1 --port "$port" --db "$data/service.db" --web "$build/dist"
