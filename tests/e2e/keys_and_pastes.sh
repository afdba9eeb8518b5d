#!/usr/bin/env bash
# keys_and_pastes.sh BINDIR
#
# veltrix-panel from the keyboard and the clipboard, as in any dialog: Tab into a number and
# typing replaces it; a copied line pasted (bracketed, as tmux pastes with -p) goes into the box
# as text and presses no button.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch
start_modem "$bin"
run_panel "$bin/veltrix-panel" --open
await "Select Veltrix Server Modem to configure:"
keys Enter
await "Numbers and SPIDs"
await "#1: 5551234"

# A copied line with its line break, pasted into #1: the sheet stays, nothing is stored.
keys Tab Tab Tab
await "#1: 5551234_"
paste $'555-0100\n'
await "555-0100"
sleep 1
screen | grep -qF "Numbers and SPIDs" || fail "the paste closed the sheet"
(($(sent "AT&Z4=") == 0)) || fail "the paste stored the settings"

keys Escape
await_status
[[ $(cat "$work/status") == 1 ]] || fail "veltrix-panel ended with status $(cat "$work/status") after Cancel"
echo "PASS"
