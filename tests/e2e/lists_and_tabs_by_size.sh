#!/usr/bin/env bash
# lists_and_tabs_by_size.sh BINDIR
#
# What a terminal's size must not hide or add: at 80 x 24 the Debug Information lists scrolled to
# their ends by End, Page Down and Down show their last rows ("Layer 2 State:", "Line TEI:"); at
# 80 x 24, 100 x 30 and 120 x 40 nothing follows the last tab ("About") in the tab row.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch
# Each run in a terminal of $panel_cols x $panel_rows.
close_sheet() {
    keys Escape
    await_status
}

for size in 80x24 100x30 120x40; do
    panel_cols=${size%x*}
    panel_rows=${size#*x}
    fresh_sheet "tabs-$size"
    tab_row=$(screen | grep -F "About")
    [[ $tab_row =~ About\ +│ ]] || fail "$size: the tab row goes on after About: $tab_row"
    close_sheet
done

panel_cols=80
panel_rows=24
fresh_sheet lists
open_debug_information
# Each of the two line lists: the focus into it (a click, then Tab), to its end by each key.
read -r col row < <(where "Line EPID:")
click_at "$((col + 2))" "$row" 0.12
for list in 1 2; do
    for move in End "PageDown PageDown PageDown" "Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down"; do
        keys Home
        # shellcheck disable=SC2086 # the keys are words
        keys $move
        # This list's last rows, beside those of the list done before it.
        for text in "Layer 2 State:" "Line TEI:"; do
            deadline=$((SECONDS + 10))
            until (($(screen | grep -cF "$text") == list)); do
                ((SECONDS < deadline)) || fail "list $list by $move: \"$text\" not shown"
                sleep 0.1
            done
        done
    done
    keys Tab
done
keys Escape
await_gone "Debug Information"
close_sheet
echo "PASS"
