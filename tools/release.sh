#!/usr/bin/env bash
# Publishes a release into a folder that `glintara-service --releases DIR` serves under /updates/:
#  - a built program for the desktop updater: signed with the maker's minisign key, with the
#    release manifest beside it;
#  - Debian packages into the signed apt repository DIR/apt, which apt-installed players update
#    from (the packaged program leaves its updates to apt).
# Usage: tools/release.sh --releases DIR [program options] [package options]
#   program: --program FILE --version V --secret-key FILE --base-url https://ORIGIN
#            [--platform linux|windows] [--kind K] [--notes TEXT]
#   packages: --deb FILE [--deb FILE...] --gpg-key KEYID (a key in the operator's GnuPG keyring,
#            $GNUPGHOME honoured)
# The program goes to DIR/glintara/glintara-<V>-<platform>-x86_64[-<kind>] with the manifest
# DIR/glintara/<platform>.json (served as BASE-URL/updates/glintara/...). With --kind the manifest
# names the target "<platform>-x86_64-<kind>", else "<platform>-x86_64".
# The packages go to DIR/apt/pool/main, every earlier one kept, and DIR/apt/dists/stable is
# rebuilt and signed; players add
#   deb [signed-by=/usr/share/keyrings/nimbra.gpg] https://ORIGIN/updates/apt stable main
set -euo pipefail

usage() { echo "release.sh: $1" >&2; exit 2; }
program='' version='' secret='' releases='' base='' platform=linux kind='' notes='' gpg_key=''
debs=()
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
    --deb) debs+=("$2") ;;
    --gpg-key) gpg_key=$2 ;;
    *) usage "unknown option $1" ;;
  esac
  shift 2
done
[ -n "$releases" ] || usage "--releases must name the folder the service serves"
[ -n "$program" ] || [ ${#debs[@]} -gt 0 ] || usage "--program or --deb names what to publish"

# The packages: pool first, each file written whole and renamed, then the signed indexes, so apt
# never reads an index naming a file not yet there.
publish_debs() {
  command -v apt-ftparchive >/dev/null || usage "apt-ftparchive is not installed (apt-get install apt-utils)"
  command -v gpg >/dev/null || usage "gpg is not installed (apt-get install gpg)"
  [ -n "$gpg_key" ] || usage "--gpg-key must name the key that signs the apt repository"
  gpg --batch --list-secret-keys "$gpg_key" >/dev/null 2>&1 || usage "--gpg-key: no secret key $gpg_key in the keyring"
  local deb name apt=$releases/apt
  for deb in "${debs[@]}"; do
    dpkg-deb --field "$deb" Package Version Architecture >/dev/null 2>&1 || usage "--deb: $deb is not a Debian package"
  done
  mkdir -p "$apt/pool/main"
  for deb in "${debs[@]}"; do
    name=$(dpkg-deb --showformat '${Package}_${Version}_${Architecture}.deb' --show "$deb")
    cp "$deb" "$apt/pool/main/$name.part"
    mv "$apt/pool/main/$name.part" "$apt/pool/main/$name"
  done

  # The new index is made whole beside the old one and swapped in; apt-ftparchive reads every
  # index file of the folder it is given, so it sees only the new ones.
  local dists=$apt/dists/stable stage=$apt/dists/.stable-new old=$apt/dists/.stable-old arch archs
  archs=$(for deb in "$apt"/pool/main/*.deb; do dpkg-deb --field "$deb" Architecture; done | sort -u | grep -vx all || true)
  [ -n "$archs" ] || archs=$(dpkg --print-architecture)
  rm -rf "$stage" "$old"
  for arch in $archs; do
    mkdir -p "$stage/main/binary-$arch"
    # Uncompressed only: the service answers a .gz as the coding of its plain file, never alone.
    (cd "$apt" && apt-ftparchive --arch "$arch" packages pool/main) > "$stage/main/binary-$arch/Packages"
  done
  apt-ftparchive -o APT::FTPArchive::Release::Origin=nimbra -o APT::FTPArchive::Release::Label=glintara \
    -o APT::FTPArchive::Release::Suite=stable -o APT::FTPArchive::Release::Codename=stable \
    -o "APT::FTPArchive::Release::Architectures=$(echo $archs)" -o APT::FTPArchive::Release::Components=main \
    release "$stage" > "$apt/dists/.Release"
  mv "$apt/dists/.Release" "$stage/Release"
  gpg --batch --yes --local-user "$gpg_key" --armor --detach-sign --output "$stage/Release.gpg" "$stage/Release"
  gpg --batch --yes --local-user "$gpg_key" --clearsign --output "$stage/InRelease" "$stage/Release"
  if [ -d "$dists" ]; then mv "$dists" "$old"; fi
  mv "$stage" "$dists"
  rm -rf "$old"
  echo "$dists/InRelease"
}

if [ ${#debs[@]} -gt 0 ]; then publish_debs; fi
[ -n "$program" ] || exit 0

[ -f "$program" ] || usage "--program must name the built program file"
[ -f "$secret" ] || usage "--secret-key must name the maker's minisign secret key file"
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
