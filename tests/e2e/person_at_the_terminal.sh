#!/usr/bin/env bash
# person_at_the_terminal.sh BINDIR
#
# veltrix-panel used as a person uses it, against veltrix-sim with a slow line (every reply
# 120 ms late) whose interface reports itself still coming up (the port monitor polls for as
# long as it shows): the clock set,
# then digits typed a key at a time while the clock ticks; Apply from every page, watching what
# the page in front does next; a click followed at once by keys, and a paste; the dump's bar
# watched while it fills.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

# Keys one at a time, at a person's pace.
slowly() {
    local text=$1 i
    for ((i = 0; i < ${#text}; i++)); do
        keys -l "${text:i:1}"
        sleep 0.3
    done
}
open_scratch
start_simulated_modem "$bin" "$work" --port-state '02 02 00 02 00' --fault delay=120 || fail "no simulated modem"
run_panel "$bin/veltrix-panel" --open
await "Select Veltrix Server Modem to configure:"
keys Enter
await "[Switch Type and Numbers]"
await "Numbers and SPIDs"

# Apply on the Date and Time page sets the clock; the page stays in front and Apply stays there
# to set it again.
keys C-NPage C-NPage
await "[Date and Time]"
keys M-a
await_sent "AT+IM=" 1
# Done with the first (a key typed while "Working" shows does nothing).
await_settled
keys M-a
await_sent "AT+IM=" 2
await_settled

# On the Diagnostics page, while the clock ticks, a number typed a key at a time lands in order.
keys C-NPage
await "[Diagnostics]"
await_settled
keys Tab Tab
slowly 5551236
await "POTS Port Number:        5551236_"

# A click into the number box and keys right after it (nothing held back, nothing lost), then
# a paste.
read -r col row < <(where "5551236")
[[ -n $col ]] || fail "the number box is not on the screen"
for _ in 1 2 3 4 5 6 7; do keys BSpace; done
await_gone "5551236"
keys Tab  # the focus away from the box, so that only the click brings it back
click_at "$col" "$row"
keys -l 555
await "555"
tmux -L "$socket" set-buffer -- 1236
tmux -L "$socket" paste-buffer -t vx
await "5551236"

# The dump's bar, watched while it fills: it goes through several positions on the screen.
read -r col row < <(where "Dump")
[[ -n $col ]] || fail "no Dump button on the screen"
click_at "$((col + 1))" "$row"
fills=()
deadline=$((SECONDS + 20))
until [[ -s $work/LINKDIAG.TXT ]]; do  # written in one piece at the end
    ((SECONDS < deadline)) || fail "the dump did not end"
    fills+=("$( (screen | grep -o '█' || true) | wc -l)")
    sleep 0.05
done
distinct=$(printf '%s\n' "${fills[@]}" | sort -un | grep -vc '^0$' || true)
((distinct >= 3)) || fail "the dump's bar showed $distinct filled positions while it ran (${fills[*]})"

# Apply from the Port Monitor page: it goes on polling, since the line is still coming up. A
# change on the first page first, so that Apply is there.
keys C-NPage C-NPage
await "[Switch Type and Numbers]"
keys Tab Tab Tab End 7
keys C-NPage
await "[Port Monitor]"
keys M-a
await_sent "AT+IM=" 3  # the last of the apply: the clock page, shown before, sets the clock
# Two more polls after the Apply's last command, however long the machine takes for them.
await_sent "ATI14" $(($(sent ATI14) + 2))

# Cancel once the Apply's work is done (while "Working" shows, Esc does nothing).
await_settled
keys Escape
await_command "ATE1"
await_status
[[ $(cat "$work/status") == 1 ]] || fail "veltrix-panel ended with status $(cat "$work/status") after Cancel"
echo "PASS"
