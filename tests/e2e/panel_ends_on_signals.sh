#!/usr/bin/env bash
# panel_ends_on_signals.sh BINDIR
#
# veltrix-panel asked to end from outside, and Ctrl+C at its terminal: SIGTERM and SIGHUP while
# the sheet shows end it with 128 + the signal, the modem's echo restored with one "ATE1", the
# port closed and its lock gone; Ctrl+C in the selection dialog is Esc; Ctrl+C while a silent
# modem is waited for ends it with 130, the same way; a terminal that goes away without a SIGHUP
# ends it with 129.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch
orphan=  # a panel whose terminal is gone: ended on the way out, should it not end itself
trap '[[ -z $orphan ]] || kill -9 "$orphan" 2>/dev/null; _panel_cleanup' EXIT
ended_cleanly() {
    local what=$1 status=$2
    await_status
    [[ $(cat "$work/status") == "$status" ]] || fail "$what: veltrix-panel ended with $(cat "$work/status"), not $status"
    [[ ! -e $(lock_of) ]] || fail "$what: the port's lock $(lock_of) was left behind"
}

for signal in TERM HUP; do
    fresh_run "$signal"
    run_panel "$bin/veltrix-panel" --open
    await "Select Veltrix Server Modem to configure:"
    keys Enter
    await "[Switch Type and Numbers]"
    [[ -e $(lock_of) ]] || fail "no lock while the port is open (looked for $(lock_of))"
    kill -"$signal" "$(panel_pid)"
    status=$((128 + $(kill -l "$signal")))
    ended_cleanly "SIG$signal" "$status"
    [[ $(grep -a ' line "' "$work/transcript.log" | tail -1) =~ line\ \"\ *ATE1\"$ ]] ||
        fail "SIG$signal: the last command was not ATE1"
done

# The terminal closed under a shell that ignores SIGHUP, so that none reaches the panel: the end
# of its input ends it as SIGHUP would, at the selection and on the sheet.
panel_prefix='trap "" HUP;'
panel_linger=0
for where in selection sheet; do
    fresh_run "hang-up-$where"
    run_panel "$bin/veltrix-panel" --open
    await "Select Veltrix Server Modem to configure:"
    if [[ $where == sheet ]]; then
        keys Enter
        await "[Switch Type and Numbers]"
    fi
    orphan=$(panel_pid)
    tmux -L "$socket" kill-server
    ended_cleanly "terminal closed at the $where" 129
    if [[ $where == sheet ]]; then
        [[ $(grep -a ' line "' "$work/transcript.log" | tail -1) =~ line\ \"\ *ATE1\"$ ]] ||
            fail "terminal closed: the last command was not ATE1"
    fi
    orphan=
done
panel_prefix=
panel_linger=

# Ctrl+C in a dialog is Esc: the selection is cancelled and the panel's window is back.
fresh_run ctrl-c-dialog
run_panel "$bin/veltrix-panel"
await "Veltrix Control Panel"
keys Enter
await "Select Veltrix Server Modem to configure:"
keys C-c
await_gone "Select Veltrix Server Modem to configure:"  # Ctrl+C closed the selection
await "Veltrix Control Panel"
[[ ! -s $work/status ]] || fail "Ctrl+C in a dialog ended the panel"
keys q
await_status

# Ctrl+C while a silent modem is waited for (three waits of 5 s) ends the panel at once.
fresh_run ctrl-c-wait --fault silent
run_panel "$bin/veltrix-panel" --open
await "Select Veltrix Server Modem to configure:"
keys Enter
await_command "ATE0Q0V1"
sleep 2
keys C-c
started=$SECONDS
ended_cleanly "Ctrl+C in a wait" 130
((SECONDS - started <= 2)) || fail "Ctrl+C took $((SECONDS - started)) s to end the wait"
echo "PASS"
