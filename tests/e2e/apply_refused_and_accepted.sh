#!/usr/bin/env bash
# apply_refused_and_accepted.sh BINDIR
#
# Apply from every page with SPID 1 emptied under a type that needs it: each time the message,
# then the first page in front with the focus in SPID 1 (a key typed lands there); the SPID typed
# in, Apply from the last page is accepted and writes it.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch
start_modem "$bin"
open_sheet
await "SPID1:  01555123400"
keys Tab Tab Tab Tab  # the list, Point to Point, #1, SPID1: its text selected
keys BSpace
await "SPID1:  ________"
# shellcheck disable=SC2034 # the pages' tabs, read by the loop
for page in "Switch Type and Numbers" "Port Monitor" "Date and Time" "Diagnostics" "About"; do
    until screen | grep -qF "[$page]"; do keys C-NPage; sleep 0.2; done
    keys M-a
    await "SPIDs are mandatory"
    keys Enter
    await_gone "SPIDs are mandatory"
    await "[Switch Type and Numbers]"
    # The focus is in SPID 1: a key typed there shows, and goes again.
    keys -l 9
    await "SPID1:  9_______"
    keys BSpace
    await "SPID1:  ________"
done
(($(sent "AT&Z5=") == 0)) || fail "a refused Apply wrote the SPID"

keys -l 01555123400
await "SPID1:  01555123400"
until screen | grep -qF "[About]"; do keys C-NPage; sleep 0.2; done
keys M-a
await_sent "AT&Z5=01555123400" 1
keys Escape
await_status
echo "PASS"
