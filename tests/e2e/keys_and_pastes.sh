#!/usr/bin/env bash
# keys_and_pastes.sh BINDIR
#
# veltrix-panel from the keyboard and the clipboard, as in any dialog: a key typed during a long
# wait on the modem answers no box; the sheet names its keys in its border and F1 shows them; it
# starts on its first control, a drop-down list that F4 and Alt+Down open; Tab into a number selects it and typing replaces it; a copied line pasted
# (bracketed, as tmux pastes with -p) goes into the box as text and presses no button.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch

# A modem that keeps silent: while the panel waits on it the busy mark shows; Enter typed
# meanwhile does not answer the failure box, which stays until it is answered.
fresh_run silent --fault silent
run_panel "$bin/veltrix-panel" --open
await "Select Veltrix Server Modem to configure:"
keys Enter
await_command "ATE0Q0V1"
await "Working"
keys Enter
await "tavorin.dll" 30
screen | grep -qF "Working" && fail "the busy mark stays on the failure box"
sleep 1
screen | grep -qF "tavorin.dll" || fail "a key typed during the wait answered the failure box"
keys Enter
await_status

fresh_run keys
open_sheet
await "#1: 5551234"

# The sheet's bottom border names the keys; F1 shows them all in a box.
await "Enter OK  Esc Cancel  F1 keys"
keys F1
await "Alt+letter: the control with that underlined letter"
keys Enter
await_gone "Alt+letter: the control with that underlined letter"

# The sheet opens with the focus on the switch type list: F4 and Alt+Down drop it, Esc closes
# it again.
for drop in F4 M-Down; do
    keys "$drop"
    await "DSS1: Euro-ISDN"
    keys Escape
    await_gone "DSS1: Euro-ISDN"
done

# Tab into #1 selects its number; a copied line with its line break, pasted there, replaces it:
# the sheet stays, nothing is stored. (Point to Point lies between the list and #1.)
keys Tab Tab
await "#1: 5551234_"
paste $'555-0100\n'
await "#1: 555-0100_"
sleep 1
screen | grep -qF "Numbers and SPIDs" || fail "the paste closed the sheet"
(($(sent "AT&Z4=") == 0)) || fail "the paste stored the settings"

# Away and back with the keyboard, a new number typed over the old one, and Enter (OK).
keys Tab BTab
keys -l 4441000
await "#1: 4441000_"

# Back on the closed list, Right and Left change the type as Down and Up do; then Enter (OK).
keys BTab BTab Right
await "NTI: Northern Telecom DMS 100"
keys Left
await "NI1: National ISDN 1"
keys Enter
await_status
[[ $(cat "$work/status") == 0 ]] || fail "veltrix-panel ended with status $(cat "$work/status") after OK"
(($(sent "AT&Z4=4441000") == 1)) || fail "OK did not store the number typed over the old one"
echo "PASS"
