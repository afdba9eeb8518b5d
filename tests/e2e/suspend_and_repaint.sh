#!/usr/bin/env bash
# suspend_and_repaint.sh BINDIR
#
# The panel run from a shell as a job, on the Port Monitor page of a line still coming up (it
# polls while it shows): Ctrl+Z gives the shell its screen back and stops the panel (state T)
# with the port's lock still its own, and no poll goes out; fg continues it: the whole sheet is
# drawn again, the polls go on, clicks reach it. Something written over the screen from outside
# stays until Ctrl+L draws the sheet whole again.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

state_of() { awk '{ print $3 }' "/proc/$1/stat"; }
await_state() {
    local pid=$1 want=$2 deadline=$((SECONDS + 10))
    until [[ $(state_of "$pid") == "$want" ]]; do
        ((SECONDS < deadline)) || fail "the panel's state stayed $(state_of "$pid"), not $want"
        sleep 0.1
    done
}
# Waits (at most 5 s) for the screen to be the one given again.
await_screen() {
    local deadline=$((SECONDS + 5))
    until [[ $(screen) == "$1" ]]; do
        ((SECONDS < deadline)) || fail "the screen is not whole again; it was:
$1"
        sleep 0.1
    done
}

open_scratch
fresh_run suspend --port-state '02 02 00 02 00'
run_panel_in_shell "$bin/veltrix-panel" --open
await "Select Veltrix Server Modem to configure:"
keys Enter
await "Numbers and SPIDs"
keys C-NPage
await "[Port Monitor]"
pid=$(panel_pid)
[[ -n $pid ]] || fail "no panel process"
sleep 0.5
sheet=$(screen)

keys C-z
await_state "$pid" T
await "Stopped"
await "shell>"
[[ $(tr -d ' \n' <"$(lock_of)") == "$pid" ]] || fail "the port's lock is not the stopped panel's"
screen | grep -qF "[Port Monitor]" && fail "the sheet stayed on the screen while stopped"
polls=$(sent_during "ATI14" 1.5)
((polls == 0)) || fail "$polls polls while stopped"
keys -l fg
keys Enter
await "[Port Monitor]"
[[ $(state_of "$pid") != T ]] || fail "the panel stayed stopped after fg"
await_screen "$sheet"
# The polls go on: two more, however long the machine takes for them.
await_sent "ATI14" $(($(sent ATI14) + 2))
read -r col row < <(where "Date and Time")
click_at "$((col + 1))" "$row" 0.1
await "[Date and Time]"

# Another program writes over the screen; Ctrl+L draws the sheet again.
keys C-PPage
await "[Port Monitor]"
sleep 0.3
sheet=$(screen)
printf '\e[2J\e[Hforeign text\r\n' >"$(tmux -L "$socket" display-message -p -t vx '#{pane_tty}')"
await "foreign text"
sleep 0.5
screen | grep -qF "foreign text" || fail "the foreign text went without Ctrl+L"
keys C-l
await_gone "foreign text"
await_screen "$sheet"

keys Escape
await_status
[[ $(cat "$work/status") == 1 ]] || fail "veltrix-panel ended with status $(cat "$work/status") after Cancel"
echo "PASS"
