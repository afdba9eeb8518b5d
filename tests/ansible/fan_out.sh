#!/usr/bin/env bash
# One play, two sites: two simulated modems on this machine as two inventory hosts, each with its
# own registry hive. The modem of "south" refuses a write (veltrix-ctl tries it three times, 6 s
# each): its host fails with the kind, command and status of veltrix-ctl's failure record, and
# "north" goes on to the end of the play, changed.
#   fan_out.sh CMAKE BUILDDIR
set -u
source "$(dirname "$0")/ansible_fixture.sh"
open_site "$1" "$2"
add_modem north
add_modem south --fault error=\&Z5
write_inventory north south

play settings.yml -e expect_changed=true
[[ $? == 2 ]] || fail "ansible-playbook did not report the failed host"
grep -q '^north *: ok=2 *changed=1 .*failed=0' "$work/play.out" || fail "north did not finish the play"
grep -q '^south *: ok=0 *changed=0 .*failed=1' "$work/play.out" || fail "south did not fail at its first task"
failure=$(grep '^fatal: \[south\]: FAILED! => ' "$work/play.out")
grep -qF '"kind": "refused-by-modem"' <<<"$failure" || fail "south's kind: $failure"
grep -qF '"command": "AT&Z5="' <<<"$failure" || fail "south's refused command: $failure"
grep -qF '"rc": 1' <<<"$failure" || fail "south's exit status: $failure"
# A refused write was tried: the modem may hold part of it.
grep -qF '"changed": true' <<<"$failure" || fail "south's failure claims no change: $failure"

VELTRIX_REGISTRY=$work/north/system.reg veltrix-ctl show | grep -qx '#1: *4930123456' ||
    fail "north's modem does not keep the new number"
finish
