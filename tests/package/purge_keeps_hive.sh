#!/usr/bin/env bash
# purge_keeps_hive.sh POSTRM: the package's postrm, run on a scratch root (DPKG_ROOT), removes the
# hive's lock file on purge only and never the hive.
set -euo pipefail
postrm=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "purge_keeps_hive: $*" >&2; exit 1; }

mkdir -p "$root/etc/veltrix"
touch "$root/etc/veltrix/system.reg" "$root/etc/veltrix/system.reg.lock"
DPKG_ROOT=$root sh "$postrm" remove
[[ -f $root/etc/veltrix/system.reg.lock ]] || fail "remove took the lock file"
DPKG_ROOT=$root sh "$postrm" purge
[[ ! -e $root/etc/veltrix/system.reg.lock ]] || fail "purge left the lock file"
[[ -f $root/etc/veltrix/system.reg ]] || fail "purge took the hive"

# Without a hive the folder the lock file was in goes too.
touch "$root/etc/veltrix/system.reg.lock"
rm "$root/etc/veltrix/system.reg"
DPKG_ROOT=$root sh "$postrm" purge
[[ ! -e $root/etc/veltrix ]] || fail "purge left an empty /etc/veltrix"
DPKG_ROOT=$root sh "$postrm" purge || fail "a second purge failed"
