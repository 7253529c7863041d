#!/usr/bin/env bash
# Installs the built glintara and glintara-service packages with apt, opens the game under Xvfb
# for a few seconds, purges both and checks that the file system is as it was.
# Usage: src/packaging/test-package.sh PACKAGES-FOLDER   (changes this machine: root or sudo)
set -euo pipefail
packages=$(cd "$1" && pwd)
as_root=()
[ "$(id -u)" = 0 ] || as_root=(sudo)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Everything a package may touch, without the folders that change on their own.
# find's status is not read: a file another program removes during the walk is no finding.
snapshot() {
  { find /usr /etc /lib /var/lib /var/games /opt -xdev \
      -not -path '/var/lib/apt/*' -not -path '/var/lib/dpkg/*' -not -path '/var/cache/*' \
      -not -path '/etc/ld.so.cache' -not -path '/var/lib/systemd/*' \
      -not -path '/usr/share/icons/hicolor/icon-theme.cache' 2>/dev/null || true; } | sort
}

snapshot > "$work/before"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
  "$packages"/glintara_*.deb "$packages"/glintara-service_*.deb >/dev/null

for file in /usr/games/glintara /usr/bin/glintara-service /usr/share/applications/com.nimbra.glintara.desktop \
  /usr/share/metainfo/com.nimbra.glintara.metainfo.xml /usr/share/icons/hicolor/scalable/apps/com.nimbra.glintara.svg \
  /usr/share/man/man6/glintara.6.gz /usr/share/man/man1/glintara-service.1.gz \
  /lib/systemd/system/glintara-service.service /etc/default/glintara-service \
  /usr/share/doc/glintara/copyright /usr/share/doc/glintara-service/copyright; do
  [ -e "$file" ] || { echo "test-package: $file was not installed" >&2; exit 1; }
done
[ "$(/usr/games/glintara --version)" = "glintara $(dpkg-query -W -f '${Version}' glintara)" ] ||
  { echo "test-package: glintara --version does not name the package's version" >&2; exit 1; }

# The game stays up on a display until it is ended (status 124 from timeout), and says nothing.
status=0
HOME=$work XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache \
  timeout 8 xvfb-run -a /usr/games/glintara 2> "$work/stderr" || status=$?
[ $status = 124 ] || { echo "test-package: glintara ended by itself with $status" >&2; cat "$work/stderr" >&2; exit 1; }

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q glintara glintara-service >/dev/null
snapshot > "$work/after"
if ! diff -u "$work/before" "$work/after" > "$work/left"; then
  echo "test-package: the purge left the file system changed:" >&2
  cat "$work/left" >&2
  exit 1
fi
echo "test-package: installed, ran and purged without a trace"
