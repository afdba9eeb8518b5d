#!/usr/bin/env bash
# notes_after_the_screen.sh BINDIR
#
# What the panel has to tell besides its dialogs goes to stderr after the terminal is given
# back, not under the screen where nobody sees it: problems in the registry hive, and a port
# refused for lack of permission (the dialog still says "Device Error."), with the device, the
# system's reason and the group to join, and a lock file that keeps the port refused although
# its program has ended. The refused port is tried by nobody (needs root).
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch
start_modem "$bin"
chmod 755 "$work"
printf 'this line is no registry entry\n' >>"$VELTRIX_REGISTRY"
chmod 644 "$VELTRIX_REGISTRY"

# Under the screen: nothing on stderr yet, whatever the panel found.
expect_quiet_stderr() {
    [[ ! -s $work/panel.err ]] || fail "stderr written under the screen: $(cat "$work/panel.err")"
}
end_run() {
    await_status
    tmux -L "$socket" kill-session -t vx
    rm -f "$work/status"
}
# An ordinary user picks the modem and is refused with the box given; the run ends after it.
refused_as_nobody() {
    run_panel setpriv --reuid=nobody --regid=nogroup --clear-groups "$bin/veltrix-panel" --open
    await "Veltrix Server Modem (simulated)"
    keys Enter
    await "$1"
    expect_quiet_stderr
    keys Enter
    end_run
}

run_panel "$bin/veltrix-panel" --open
await "Veltrix Server Modem (simulated)"
expect_quiet_stderr
keys Escape
end_run
grep -qE "^veltrix-panel: $work/system\.reg:[0-9]+: " "$work/panel.err" ||
    fail "the hive's problem was not told after the screen: $(cat "$work/panel.err")"

if (($(id -u) != 0)); then
    echo "PASS (the refused port needs root to take an ordinary user's part: left out)"
    exit 0
fi
# A build in root's own home (mode 700) is out of every other user's reach.
if ! setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$bin/veltrix-panel"; then
    echo "PASS (the refused port: nobody cannot reach $bin, a private folder above it: left out)"
    exit 0
fi
device=$(readlink -f "$link")
chgrp dialout "$device"
chmod 660 "$device"
refused_as_nobody "Device Error."
expected="veltrix-panel: cannot open $link: Permission denied; serial ports are for the members of group dialout: sudo usermod -aG dialout \$USER, then log in again"
grep -qxF "$expected" "$work/panel.err" || fail "the refused port was not told after the screen: $(cat "$work/panel.err")"

# In sticky /run/lock an ordinary user may not replace root's lock (under the device's name) of a
# program that has ended: the port stays refused, and after the screen the panel says which lock, whose, and who may
# remove it.
chmod 666 "$device"
lock=/var/lock/LCK..${device##*/}
trap 'rm -f "$lock"; _panel_cleanup' EXIT
sh -c 'exit 0' &
dead=$!
wait "$dead"
printf '%10d\n' "$dead" >"$lock"
refused_as_nobody "Device already open. Try later."
kept=$(cat "$lock")
rm -f "$lock"
[[ $kept == "$(printf '%10d' "$dead")" ]] || fail "root's lock was changed: $kept"
expected="veltrix-panel: $lock is left by process $dead, which has ended; the port stays refused until root removes it"
grep -qxF "$expected" "$work/panel.err" || fail "the stale lock was not told after the screen: $(cat "$work/panel.err")"
echo "PASS"
