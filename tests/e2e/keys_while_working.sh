#!/usr/bin/env bash
# keys_while_working.sh BINDIR
#
# What a person types or clicks while "Working" shows acts on nothing, then or after the work:
# Esc and a click on Cancel during a test call leave the sheet open with the call's verdict;
# Enter during OK's line reset (its answer two seconds late) opens nothing again, and the panel
# ends with OK's status 0. Ctrl+C keeps its meaning there: it ends the program (130). The F1 box
# says so.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch

fresh_sheet test-call
keys F1
await 'While "Working" shows: no key or click acts; Ctrl+C ends'
keys Enter
await_gone "Ctrl+C ends"
keys C-PPage C-PPage
await "[Diagnostics]"
read -r cancel_col cancel_row < <(where "[ Cancel ]")
keys Tab Tab
keys -l 5551236
await "5551236_"
read -r col row < <(where "[ Run ]")
click_at "$((col + 2))" "$row" 0.1
await "Working"
keys Escape
click_at "$((cancel_col + 2))" "$cancel_row" 0.1
keys Escape
await "Test Pass." 20
sleep 0.5
[[ ! -s $work/status ]] || fail "the panel ended (status $(cat "$work/status")) on keys typed while working"
screen | grep -qF "[Diagnostics]" || fail "the sheet went on keys typed while working"
keys Escape
await_status

for ending in Enter C-c; do
    fresh_sheet "ok-then-$ending" --fault stall=IZ:0:2000
    keys Tab Tab Tab End 7
    keys Enter
    await_command "AT+IZ=0"
    await "Working"
    keys "$ending"
    await_status
    want=0
    [[ $ending == C-c ]] && want=130
    [[ $(cat "$work/status") == "$want" ]] || fail "$ending while OK worked: status $(cat "$work/status"), not $want"
done
echo "PASS"
