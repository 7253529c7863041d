#!/usr/bin/env bash
# Starts the game: the desktop window where a display exists, else the web build on 127.0.0.1.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
echo "glintara is not playable yet: the engine is built, the front-end is not."
echo "Try the engine: $build/cli/glintara-engine level 1 teen 11 -4"
