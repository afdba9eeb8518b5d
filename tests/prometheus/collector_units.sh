#!/usr/bin/env bash
# collector_units.sh: the collector's service and timer as systemd reads them: systemd-analyze
# verify says nothing of either, with the service's command where the package puts the script
# (taken from the package's install file) pointing at the tree's script.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
command -v systemd-analyze >/dev/null || { echo "SKIP: systemd-analyze is not installed"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vx-units.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

read -r source destination <"$top/debian/prometheus-veltrix-collector.install"
installed=/$destination${source##*/}
cp "$top"/debian/prometheus-veltrix-collector.{service,timer} "$work"/
service=$work/prometheus-veltrix-collector.service
grep -qxF "ExecStart=$installed" "$service" || fail "the service does not run $installed"
sed -i "s|^ExecStart=$installed\$|ExecStart=$top/$source|" "$service"
# systemd-analyze does not load the unit a timer starts: the timer names none, so it starts the
# service of its own name.
timer=$work/prometheus-veltrix-collector.timer
! grep -q '^Unit=' "$timer" || fail "the timer starts $(sed -n 's/^Unit=//p' "$timer"), not the service of its name"
said=$(systemd-analyze verify --man=no "$service" "$timer" 2>&1) ||
    fail "systemd-analyze verify failed: $said"
[[ -z $said ]] || fail "systemd-analyze verify says: $said"
echo "PASS: the service and its timer verify"
