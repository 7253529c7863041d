#!/usr/bin/env bash
# Publishes a built program as a release the desktop updater installs: signs it with the
# maker's minisign key and writes the release manifest beside it, into a folder that
# `glintara-service --releases DIR` serves under /updates/.
# Usage: tools/release.sh --program FILE --version V --secret-key FILE --releases DIR
#                         --base-url https://ORIGIN [--platform linux|windows] [--kind K] [--notes TEXT]
# Writes DIR/glintara/<platform>.json and the program as
# DIR/glintara/glintara-<V>-<platform>-x86_64[-<kind>] (served as BASE-URL/updates/glintara/...).
# With --kind the manifest names the target "<platform>-x86_64-<kind>", else "<platform>-x86_64".
set -euo pipefail

usage() { echo "release.sh: $1" >&2; exit 2; }
program='' version='' secret='' releases='' base='' platform=linux kind='' notes=''
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage "$1 needs a value"
  case $1 in
    --program) program=$2 ;;
    --version) version=$2 ;;
    --secret-key) secret=$2 ;;
    --releases) releases=$2 ;;
    --base-url) base=${2%/} ;;
    --platform) platform=$2 ;;
    --kind) kind=$2 ;;
    --notes) notes=$2 ;;
    *) usage "unknown option $1" ;;
  esac
  shift 2
done
[ -f "$program" ] || usage "--program must name the built program file"
[ -f "$secret" ] || usage "--secret-key must name the maker's minisign secret key file"
[ -n "$releases" ] || usage "--releases must name the folder the service serves"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$ ]] || usage "--version must be a version like 0.3.4"
[[ $base =~ ^https://[^/]+$ ]] || usage "--base-url must be the service's https origin"
[[ $platform =~ ^(linux|windows)$ ]] || usage "--platform must be linux or windows"
[[ -z $kind || $kind =~ ^[a-z]+$ ]] || usage "--kind must be an installer kind such as bin or nsis"
command -v minisign >/dev/null || usage "minisign is not installed (apt-get install minisign)"

target="$platform-x86_64${kind:+-$kind}"
folder="$releases/glintara"
file="glintara-$version-$target"
mkdir -p "$folder"
cp "$program" "$folder/$file.part"
mv "$folder/$file.part" "$folder/$file"

# The trusted comment names the version, so a manifest cannot announce this file as another.
minisign -S -s "$secret" -m "$folder/$file" -x "$folder/$file.minisig" \
  -t "$(printf 'timestamp:%s\tfile:%s\tversion:%s' "$(date +%s)" "$file" "$version")" >/dev/null

# The manifest last, written whole and renamed, so the service never serves half of one.
RELEASE_VERSION=$version RELEASE_NOTES=$notes RELEASE_TARGET=$target RELEASE_URL="$base/updates/glintara/$file" \
RELEASE_SIGNATURE=$(base64 -w0 "$folder/$file.minisig") RELEASE_DATE=$(date -u +%Y-%m-%dT%H:%M:%SZ) \
node -e '
  const e = process.env;
  const manifest = { version: e.RELEASE_VERSION, pub_date: e.RELEASE_DATE,
                     platforms: { [e.RELEASE_TARGET]: { url: e.RELEASE_URL, signature: e.RELEASE_SIGNATURE } } };
  if (e.RELEASE_NOTES) manifest.notes = e.RELEASE_NOTES;
  process.stdout.write(JSON.stringify(manifest, null, 2) + "\n");
' > "$folder/$platform.json.part"
mv "$folder/$platform.json.part" "$folder/$platform.json"
echo "$folder/$platform.json"
