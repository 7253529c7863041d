#!/usr/bin/env bash
# Installs what the build needs, once: Debian packages from tools/debian-packages.txt
# and the npm packages of package-lock.json. Safe to run again and again.
set -euo pipefail
cd "$(dirname "$0")/.."

wanted=$(sed -e 's/#.*//' tools/debian-packages.txt | tr -s ' \n' '\n' | sed '/^$/d')
missing=()
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] || { echo "setup: run as root to install: ${missing[*]}" >&2; exit 1; }
  export DEBIAN_FRONTEND=noninteractive
  apt="apt-get -o DPkg::Lock::Timeout=600 -q"
  $apt install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
    { $apt update >/dev/null && $apt install -y --no-install-recommends "${missing[@]}" >/dev/null; }
fi

if [ -f package-lock.json ]; then
  stamp=node_modules/.package-lock.json
  if [ ! -f "$stamp" ] || [ package-lock.json -nt "$stamp" ]; then
    npm ci --no-audit --no-fund --loglevel=error
  fi
fi
