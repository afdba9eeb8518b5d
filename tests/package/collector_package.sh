#!/usr/bin/env bash
# collector_package.sh DEB: the collector's package as built (prometheus-veltrix-collector): its
# service and timer where systemd looks for them, the script the service runs, its settings as a
# conffile, the user the service names created by the package, the fields that tie it to the
# programs of its version and to the node exporter; on install the user exists before the timer
# is enabled and started, and the service itself is never started by the package.
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/vx-collector-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
bad=0
fail() { echo "FAIL: $*" >&2; bad=1; }
root=$work/root
dpkg -x "$deb" "$root"
dpkg-deb -e "$deb" "$work/control"
dpkg -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"

units=/lib/systemd/system
script=/usr/libexec/prometheus-veltrix-collector/veltrix-collector
users=/usr/lib/sysusers.d/prometheus-veltrix-collector.conf
for path in $units/prometheus-veltrix-collector.service $units/prometheus-veltrix-collector.timer \
    "$script" /etc/default/prometheus-veltrix-collector "$users"; do
    grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
[[ -x $root$script ]] || fail "$script is not executable"
grep -qxF "ExecStart=$script" "$root$units/prometheus-veltrix-collector.service" ||
    fail "the service does not run $script"
grep -qxF /etc/default/prometheus-veltrix-collector "$work/control/conffiles" ||
    fail "the settings are not a conffile: $(cat "$work/control/conffiles")"

version=$(dpkg-deb -f "$deb" Version)
# The programs of its version, and what creates its user at install.
[[ $(dpkg-deb -f "$deb" Depends) == "veltrix (>= $version), veltrix (<< $version.1~), systemd | "* ]] ||
    fail "it depends on: $(dpkg-deb -f "$deb" Depends)"
[[ $(dpkg-deb -f "$deb" Enhances) == prometheus-node-exporter ]] || fail "it enhances: $(dpkg-deb -f "$deb" Enhances)"
[[ $(dpkg-deb -f "$deb" Architecture) == all ]] || fail "its architecture: $(dpkg-deb -f "$deb" Architecture)"

user=$(sed -n 's/^Environment=VELTRIX_COLLECTOR_USER=//p' "$root$units/prometheus-veltrix-collector.service")
grep -q "^u $user " "$root$users" 2>/dev/null || fail "the package does not create the service's user '$user'"
postinst=$work/control/postinst
made=$(grep -n 'systemd-sysusers' "$postinst" | head -1 | cut -d: -f1)
started=$(grep -n "deb-systemd-invoke .*'prometheus-veltrix-collector.timer'" "$postinst" | head -1 | cut -d: -f1)
enabled=$(grep -n "deb-systemd-helper enable 'prometheus-veltrix-collector.timer'" "$postinst" | head -1 | cut -d: -f1)
[[ -n $made && -n $started && -n $enabled ]] && ((made < enabled && enabled < started)) ||
    fail "postinst does not create the user, then enable and start the timer: $(cat "$postinst")"
! grep -q "deb-systemd-invoke .*prometheus-veltrix-collector.service" "$postinst" ||
    fail "postinst starts the service itself"
((bad == 0)) || exit 1
echo "PASS: $(basename "$deb")"
