#!/usr/bin/env bash
# click_released_later.sh BINDIR
#
# Clicks as a hand makes them: the button's release 150 ms after its press, and nothing typed
# after it. What the click started goes on by itself: the port monitor's polls (X10 reports
# under TERM=screen, SGR reports under TERM=xterm-256color), the clock, the dump to its file, the
# test call to its result; and the release is no second click.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch
# Each run's simulator has a line still coming up: the port monitor polls while it shows.
line_down=(--port-state '02 02 00 02 00')
click_on() {
    local col row
    read -r col row < <(where "$1")
    [[ -n $col ]] || fail "\"$1\" is not on the screen"
    click_at "$((col + 2))" "$row" 0.15
}

for encoding in x10 sgr; do
    mouse_encoding=$encoding
    panel_env=
    [[ $encoding == sgr ]] && panel_env=TERM=xterm-256color
    fresh_sheet "polls-$encoding" "${line_down[@]}"
    click_on "Port Monitor"
    await "[Port Monitor]"
    # Six more polls with nothing typed, however long the machine takes for them.
    await_sent "ATI14" $(($(sent ATI14) + 6))
    keys Escape
    await_status
done

mouse_encoding=x10
panel_env=
fresh_sheet diagnostics "${line_down[@]}"
# The clock, once set, goes on ticking after a click.
keys C-NPage C-NPage
await "[Date and Time]"
keys M-a
await_sent "AT+IM=" 1
click_on "[Date and Time]"
clock_shown() { screen | grep -o 'Time: *[0-9:]*' || true; }
before=$(clock_shown)
sleep 2.5
[[ $(clock_shown) != "$before" ]] || fail "the clock stopped after a click ($before)"

# A check box ticked by one click stays ticked: the release is no second click.
keys C-NPage
await "[Diagnostics]"
for box in "[x]" "[ ]"; do
    click_on "Enable Link Diagnostics"
    await "$box Enable Link Diagnostics"
    sleep 0.6
    screen | grep -qF "$box Enable Link Diagnostics" || fail "the release of a click toggled the box again"
done
click_on "________"  # the empty POTS number
keys -l 5551236
await "5551236_"
click_on "[ Dump ]"
deadline=$((SECONDS + 20))
until [[ -s $work/LINKDIAG.TXT ]]; do
    ((SECONDS < deadline)) || fail "the dump did not end after a click"
    sleep 0.1
done
click_on "[ Run ]"
await "Test Pass."

keys Escape
await_status
echo "PASS"
