#!/usr/bin/env bash
# deploy/systemd/glintara-service.service checked by Debian's systemd-analyze: the unit verifies
# clean (no warning either: an unknown or misspelt key is only a warning), its hardening keeps the
# exposure score low, and every GLINTARA_* variable it sets is one the program reads.
# systemd-analyze wants ExecStart's program to exist, so a copy of the unit points at the built one.
# Usage: systemd_unit_test.sh path/to/glintara-service
set -uo pipefail

service=$(realpath "$1")
unit=$(dirname "$(realpath "$0")")/../../deploy/systemd/glintara-service.service
work=$(mktemp -d /tmp/glintara-unit-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
    failed=1
    echo "FAIL: $*"
}

grep -qx 'ExecStart=/usr/bin/glintara-service' "$unit" || fail "ExecStart is not the installed /usr/bin/glintara-service"
sed "s|^ExecStart=/usr/bin/glintara-service|ExecStart=$service|" "$unit" >"$work/glintara-service.service"

# The manual page comes with the package, not with the build folder.
if ! out=$(systemd-analyze verify --man=no "$work/glintara-service.service" 2>&1) || [ -n "$out" ]; then
    fail "systemd-analyze verify: $out"
fi

# Exposure in tenths: 2.0 is well inside systemd's "OK" band; losing a few settings goes past it.
if ! out=$(systemd-analyze security --offline=yes --threshold=20 "$work/glintara-service.service" 2>&1); then
    fail "exposure over 2.0: $(echo "$out" | tail -1)"
fi

help=$("$service" --help)
for variable in $(grep -o 'GLINTARA_[A-Z_]*[A-Z]' "$unit" | sort -u); do
    grep -qw "$variable" <<<"$help" || fail "$variable is not in glintara-service --help"
done

[ "$failed" = 0 ] && echo "systemd_unit: passed"
exit "$failed"
