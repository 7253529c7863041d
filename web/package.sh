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

# The style sheet names the hashed font files that `make art` put next to it.
font() {
  local f
  f=$(cd "$dist/assets" && ls fredoka-latin-$1-normal-*.$2 2>/dev/null | head -1)
  [ -n "$f" ] || { echo "package.sh: no Fredoka $1 .$2 in $dist/assets (make art)" >&2; exit 1; }
  echo "$f"
}
sed -e "s/@FONT600WOFF2@/$(font 600 woff2)/" -e "s/@FONT600WOFF@/$(font 600 woff)/" \
    -e "s/@FONT700WOFF2@/$(font 700 woff2)/" -e "s/@FONT700WOFF@/$(font 700 woff)/" \
    "$here/static/style.css" > "$tmp/style.css"
style="style-$(hash "$tmp/style.css").css"
mv "$tmp/style.css" "$tmp/$style"

# Only this step's own earlier outputs are replaced.
rm -f "$dist"/assets/index-*.js "$dist"/assets/index-*.wasm "$dist"/assets/style-*.css
cp "$tmp/$script" "$tmp/$wasm" "$tmp/$style" "$dist/assets/"
# The wasm and the map's font are fetched from the start, beside the script that asks for them.
sed -e "s/@SCRIPT@/$script/" -e "s/@STYLE@/$style/" -e "s/@WASM@/$wasm/" -e "s/@FONT700WOFF2@/$(font 700 woff2)/" \
    "$here/static/index.html" > "$dist/index.html"

# The web build's offline worker and app manifest; the manifest's description is the entry
# page's own, so the two never disagree.
cp "$here/static/sw.js" "$dist/sw.js"
node -e '
const fs = require("fs");
const [page, template] = process.argv.slice(1).map((f) => fs.readFileSync(f, "utf8"));
const found = /<meta name="description" content="([^"]*)">/.exec(page);
if (!found) { console.error("package.sh: the entry page has no description"); process.exit(1); }
const text = found[1].replace(/&quot;/g, "\"").replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&");
process.stdout.write(template.replace("\"@DESCRIPTION@\"", JSON.stringify(text)));
' "$here/static/index.html" "$here/static/manifest.webmanifest" > "$dist/manifest.webmanifest"

# Compressed forms beside the text files and the wasm, which the game service sends to browsers
# that take them (the art step's drawings included, so this runs over all of dist/). A form is
# remade only when its file is newer, and left out when it would not be smaller.
write_form() { # <file> <form> <command...>
  local file=$1 form=$2
  shift 2
  [ "$form" -nt "$file" ] && return
  "$@" < "$file" > "$tmp/form"
  if [ "$(stat -c %s "$tmp/form")" -lt "$(stat -c %s "$file")" ]; then
    mv "$tmp/form" "$form"
  else
    rm -f "$form"
  fi
}
find "$dist" -type f \( -name '*.html' -o -name '*.js' -o -name '*.mjs' -o -name '*.css' -o -name '*.json' \
  -o -name '*.webmanifest' -o -name '*.svg' -o -name '*.wasm' \) -print0 |
  while IFS= read -r -d '' file; do
    write_form "$file" "$file.br" brotli -q 11 -c
    write_form "$file" "$file.gz" gzip -9 -n -c
  done
# Forms whose file is gone (an earlier script or wasm) go with it.
find "$dist" -type f \( -name '*.br' -o -name '*.gz' \) -print0 |
  while IFS= read -r -d '' form; do
    [ -f "${form%.*}" ] || rm -f "$form"
  done
