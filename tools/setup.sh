#!/usr/bin/env bash
# Installs what the build needs, once: Debian packages from tools/debian-packages.txt
# and the npm packages of package-lock.json. Safe to run again and again.
# Run it as yourself: only apt needs root, and it gets it through sudo; as root it works too.
set -euo pipefail
cd "$(dirname "$0")/.."

wanted=$(sed -e 's/#.*//' tools/debian-packages.txt | tr -s ' \n' '\n' | sed '/^$/d')
missing=()
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  root=()
  if [ "$(id -u)" -ne 0 ]; then
    # sudo without a password works anywhere; with one only where it can ask.
    if command -v sudo >/dev/null && { sudo -n true 2>/dev/null || [ -t 0 ]; }; then
      root=(sudo)
    else
      echo "setup: installing ${missing[*]} needs root: run tools/setup.sh as root, or as a user who may use sudo" >&2
      exit 1
    fi
  fi
  apt=("${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -q)
  # Servers the tests start themselves (nginx, PostgreSQL) must not be started by their packages:
  # nginx would take port 80 and, where that fails, leave its package half installed.
  policy=${DPKG_ROOT:-}/usr/sbin/policy-rc.d
  own_policy=
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | "${root[@]}" tee "$policy" >/dev/null
    "${root[@]}" chmod 755 "$policy"
    own_policy=1
  fi
  status=0
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
    { "${apt[@]}" update >/dev/null && "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >/dev/null; } ||
    status=$?
  [ -z "$own_policy" ] || "${root[@]}" rm -f "$policy"
  [ "$status" -eq 0 ] || exit "$status"
fi

if [ -f package-lock.json ]; then
  stamp=node_modules/.package-lock.json
  if [ ! -f "$stamp" ] || [ package-lock.json -nt "$stamp" ]; then
    # Packages may not run their own install scripts: nothing the game uses needs one.
    npm=(npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    # Under `sudo tools/setup.sh` node_modules/ still belongs to the developer, not to root.
    if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
      npm=(sudo -u "$SUDO_USER" -H "${npm[@]}")
    fi
    "${npm[@]}"
  fi
fi
