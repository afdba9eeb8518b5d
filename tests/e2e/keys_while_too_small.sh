#!/usr/bin/env bash
# keys_while_too_small.sh BINDIR
#
# While the screen says only that the terminal is too small, what a person types or clicks acts
# on nothing it hides: at 20 x 5 and at 40 x 12, arrows, Enter, Space, Esc, Tab and clicks where
# the buttons were send nothing to the modem and leave the sheet as it was; back at 80 x 24 the
# sheet shows what it showed before. Ctrl+C while small ends the program (status 130). In a
# terminal too small from the start Enter answers nothing, and SIGTERM ends the program (143).
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch
resize() { tmux -L "$socket" resize-window -t vx -x "$1" -y "$2"; }

fresh_sheet small
before=$(screen)
read -r ok_col ok_row < <(where "< OK >")
[[ -n $ok_col ]] || fail "no OK button"
read -r cancel_col cancel_row < <(where "Cancel")
commands=$(grep -ac ' line "' "$work/transcript.log")
for size in "20 5" "40 12"; do
    # shellcheck disable=SC2086 # the two numbers are two words
    resize $size
    await "too small"
    keys Down Down Up Space Tab Enter
    click_at "$((ok_col + 2))" "$ok_row" 0.1
    click_at "$((cancel_col + 1))" "$cancel_row" 0.1
    keys Escape
    sleep 0.5
    [[ ! -s $work/status ]] || fail "$size: the panel ended (status $(cat "$work/status")) on keys it did not show"
done
resize 80 24
await "Numbers and SPIDs"
after=$(screen)
[[ $after == "$before" ]] || fail "the sheet changed while the terminal was too small:
$before
--- now:
$after"
(($(grep -ac ' line "' "$work/transcript.log") == commands)) || fail "the modem got commands while the terminal was too small"
resize 30 6
await "too small"
keys C-c
await_status
[[ $(cat "$work/status") == 130 ]] || fail "Ctrl+C while too small ended with status $(cat "$work/status")"

# Too small from the start: Enter answers not the selection it hides.
panel_cols=50
panel_rows=15
fresh_run small-at-start
run_panel "$bin/veltrix-panel" --open
await "too small"
keys Enter
sleep 0.5
resize 80 24
await "Select Veltrix Server Modem to configure:"
[[ ! -s $work/status ]] || fail "the panel ended on a key it did not show"
# SIGTERM while too small ends it as ever.
resize 50 15
await "too small"
kill -TERM "$(panel_pid)"
await_status
[[ $(cat "$work/status") == 143 ]] || fail "SIGTERM while too small ended with status $(cat "$work/status")"
echo "PASS"
