#!/usr/bin/env bash
# cursor_on_the_focus.sh BINDIR
#
# The terminal's cursor, which screen readers, braille displays and magnifiers follow, stands on
# the focused control after every Tab over a whole page (the first page, with its drop-down
# list, edits, buttons and tabs; the Diagnostics page, with its check box and list): under
# NO_COLOR the focus is drawn in reverse video, and the cell under the cursor is always in it.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

cursor() { tmux -L "$socket" display-message -p -t vx '#{cursor_x} #{cursor_y}'; }
# Whether the cell at COL ROW is drawn in reverse video (and, on a button or a tab, is its first
# letter): then the text of that reverse run and the character under the cursor.
focus_at() {
    tmux -L "$socket" capture-pane -p -e -t vx | python3 -c '
import re, sys
col, row = int(sys.argv[1]), int(sys.argv[2])
line = sys.stdin.read().split("\n")[row]
reverse, cells = False, []
for part in re.split(r"(\x1b\[[0-9;]*m)", line):
    m = re.fullmatch(r"\x1b\[([0-9;]*)m", part)
    if not m:
        cells += [(ch, reverse) for ch in part]
        continue
    for p in (m.group(1) or "0").split(";"):
        if p in ("0", ""):
            reverse = False
        elif p == "7":
            reverse = True
        elif p == "27":
            reverse = False
if col >= len(cells) or not cells[col][1]:
    sys.exit(1)
start = col
while start > 0 and cells[start - 1][1]:
    start -= 1
end = col
while end < len(cells) and cells[end][1]:
    end += 1
run = "".join(ch for ch, _ in cells[start:end]).strip()
# A button or a tab: the cursor on its first letter.
label = re.sub(r"^[\[<]\s*|\s*[\]>]$", "", run)
if re.fullmatch(r"[\[<].*[A-Za-z].*[\]>]", run) and cells[col][0] != label[0]:
    sys.exit(1)
print(run, "|", cells[col][0])
' "$@"
}

# Tabs round the page until the focus comes back; each stop's cursor is in the focus.
tab_round() {
    local page=$1 first at stops=0 seen=""
    first=$(cursor)
    for _ in $(seq 30); do
        # shellcheck disable=SC2046 # "col row" are two words
        focused=$(focus_at $(cursor)) || fail "$page: the cursor at $(cursor) is not on the focused control (its first letter on a button)"
        seen+="  $(cursor): $focused"$'\n'
        stops=$((stops + 1))
        at=$(cursor)
        keys Tab
        local deadline=$((SECONDS + 5))
        while [[ $(cursor) == "$at" ]]; do
            ((SECONDS < deadline)) || fail "$page: Tab left the cursor at $at"
            sleep 0.05
        done
        [[ $(cursor) == "$first" ]] && break
    done
    [[ $(cursor) == "$first" ]] || fail "$page: the focus never came round"
    ((stops >= 5)) || fail "$page: only $stops stops:
$seen"
    echo "$page:"
    echo -n "$seen"
}

open_scratch
panel_env=NO_COLOR=1
fresh_sheet cursor
tab_round "Switch Type and Numbers"
keys C-PPage C-PPage
await "[Diagnostics]"
sleep 0.3
tab_round "Diagnostics"
keys Escape
await_status
echo "PASS"
