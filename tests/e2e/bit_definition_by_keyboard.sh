#!/usr/bin/env bash
# bit_definition_by_keyboard.sh BINDIR
#
# Debug Information (opened by a click) by the keyboard alone: Tab brings the focus to the Flags list (the cursor on
# its row), Space opens the Bit Definition as a double click does, Enter closes it; F1 in Debug
# Information names the key.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

cursor_row() { tmux -L "$socket" display-message -p -t vx '#{cursor_y}'; }

open_scratch
fresh_sheet flags
open_debug_information
read -r _ flag_row < <(where "Flag 0:")
for _ in $(seq 8); do
    [[ $(cursor_row) == "$flag_row" ]] && break
    keys Tab
    sleep 0.2
done
[[ $(cursor_row) == "$flag_row" ]] || fail "Tab never brought the focus to the Flags list"
keys Space
await "Bit Definition"
keys Enter
await_gone "Bit Definition"
await "Debug Information"
keys F1
await "Space on the Flags list: the Bit Definition"
keys Enter
await_gone "Space on the Flags list"
keys Escape Escape
await_status
echo "PASS"
