#!/usr/bin/env bash
# Builds the Debian package of the desktop program: the executable, its desktop
# entry and its icons in the standard places.
# Usage: build-deb.sh <glintara executable> <dist folder> <icons folder> <version> <out folder>
set -euo pipefail
exe=$1 dist=$2 icon_dir=$3 version=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
id=com.nimbra.glintara
arch=$(dpkg --print-architecture)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
icons=$root/usr/share/icons/hicolor

install -D -m755 -s "$exe" "$root/usr/bin/glintara"
# The program records how it was installed: a packaged one leaves its updates to the package manager.
perl -0777 -pi -e 's/glintara-installer-kind=bin\0/glintara-installer-kind=deb\0/ == 1 or die "no installer kind mark\n"' \
  "$root/usr/bin/glintara"
install -D -m644 "$here/$id.desktop" "$root/usr/share/applications/$id.desktop"
for png in "$icon_dir"/glintara-*.png; do
  size=$(basename "$png" .png)
  size=${size#glintara-}
  install -D -m644 "$png" "$icons/${size}x$size/apps/$id.png"
done
install -D -m644 "$dist/icon-512.png" "$icons/512x512/apps/$id.png"

# The libraries the executable links decide the dependencies.
mkdir -p "$work/debian"
printf 'Source: glintara\n\nPackage: glintara\nArchitecture: any\n' > "$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O "$root/usr/bin/glintara" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')

mkdir -p "$root/DEBIAN"
cat > "$root/DEBIAN/control" <<CONTROL
Package: glintara
Version: $version
Architecture: $arch
Maintainer: nimbra <games@nimbra.example>
Depends: $depends
Section: games
Priority: optional
Installed-Size: $(du -sk "$root/usr" | cut -f1)
Description: glintara: Vuzur Ozidu - a nimbra game
 A match-3 puzzle game: swap neighbouring pieces to line up three or more,
 across thousands of generated levels in eight looks.
CONTROL

mkdir -p "$out"
dpkg-deb --root-owner-group -Zxz --build "$root" "$out/glintara_${version}_$arch.deb" >/dev/null
echo "$out/glintara_${version}_$arch.deb"
