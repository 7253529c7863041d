#!/usr/bin/env bash
# Puts the built page into dist/: the script and wasm named by their content
# hash, and the entry page pointing at the script.
# Usage: web/package.sh <folder with glintara.js and glintara.wasm> <dist folder>
set -euo pipefail
built=$1
dist=$2
here=$(cd "$(dirname "$0")" && pwd)

hash() { sha256sum "$1" | cut -c1-10; }

mkdir -p "$dist/assets"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

wasm="index-$(hash "$built/glintara.wasm").wasm"
cp "$built/glintara.wasm" "$tmp/$wasm"
sed "s/glintara\.wasm/$wasm/g" "$built/glintara.js" > "$tmp/index.js"
script="index-$(hash "$tmp/index.js").js"
mv "$tmp/index.js" "$tmp/$script"

# Only this step's own earlier outputs are replaced.
rm -f "$dist"/assets/index-*.js "$dist"/assets/index-*.wasm
cp "$tmp/$script" "$tmp/$wasm" "$dist/assets/"
sed "s/@SCRIPT@/$script/" "$here/static/index.html" > "$dist/index.html"
