#!/usr/bin/env bash
# rough_line_session.sh BINDIR
#
# A session on a line as rough as a real one: veltrix-sim powered on cold, a break (a NUL alone)
# on the line as the port opens and again between exchanges, a NUL ahead of and inside every
# reply, replies in 62-byte packets with their last two bytes (the CR LF after "OK") held back,
# a memory display's rows in bursts and a RING between exchanges. The pages must show the
# device's true values, the port monitor must see the lines come up, and no exchange may fall
# back in speed.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch
start_simulated_modem "$bin" "$work" --cold-start \
    --fault break=0:0 --fault break=2:1 --fault nul=1 --fault nul-inside --fault chunks=62:16 \
    --fault tail=2:20 --fault burst=5 --fault ring=3:5 || fail "no simulated modem"
run_panel "$bin/veltrix-panel" --open

await "Select Veltrix Server Modem to configure:"
keys Enter
await "[Switch Type and Numbers]"
await "NI1: National ISDN 1"
for value in 5551234 5551235 01555123400 01555123500; do await "$value"; done

# The port monitor polls while the lines come up, and ends on both lines ready.
keys C-NPage
await "[Port Monitor]"
deadline=$((SECONDS + 10))
until [[ $(screen | grep -c "EPID received") == 2 ]] && screen | grep -qF "Active"; do
    ((SECONDS < deadline)) || fail "the port monitor never showed both lines ready"
    sleep 0.1
done
screen | grep -qF "Unknown State" && fail "a state code was read off its place"

# The clock's page shows the modem's time in its fields.
keys C-NPage
await "[Date and Time]"
screen | grep -qE '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]' || fail "the Date and Time page shows no time"

keys Escape
await_status
[[ $(cat "$work/status") == 1 ]] || fail "veltrix-panel ended with status $(cat "$work/status") after Cancel"
# Every command went out at 115200 bit/s: no exchange timed out on the roughness.
grep -a ' rx ' "$work/transcript.log" | grep -v ' rx 115200 ' && fail "a command went out below 115200 bit/s"
(($(sent ATI14) > 0)) || fail "the port monitor never polled"
echo "PASS"
