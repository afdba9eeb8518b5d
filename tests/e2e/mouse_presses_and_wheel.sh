#!/usr/bin/env bash
# mouse_presses_and_wheel.sh BINDIR
#
# The mouse as a hand uses it, in X10 and SGR reports: a press on Cancel that slides off before
# its release leaves the sheet open, and a click on it then closes it; the wheel scrolls a Debug
# Information list three rows a notch and back, and moves through the open switch type list.
set -euo pipefail
bin=$1
source "$(dirname "$0")/panel_session.sh"

open_scratch
# The count of lines on the screen that show the text.
shown() { screen | grep -cF -- "$1" || true; }
await_shown() {
    local deadline=$((SECONDS + 10))
    until (($(shown "$1") == $2)); do
        ((SECONDS < deadline)) || fail "$3: \"$1\" shown $(shown "$1") times, not $2"
        sleep 0.1
    done
}

for encoding in x10 sgr; do
    mouse_encoding=$encoding
    panel_env=
    [[ $encoding == sgr ]] && panel_env=TERM=xterm-256color
    fresh_sheet "slide-$encoding"
    read -r col row < <(where "[ Cancel ]")
    [[ -n $col ]] || fail "no Cancel button"
    mouse press "$((col + 3))" "$row"
    sleep 0.1
    mouse release "$((col + 3))" "$((row - 2))"
    sleep 1
    [[ ! -s $work/status ]] || fail "$encoding: a press slid off Cancel ended the panel"
    screen | grep -qF "Numbers and SPIDs" || fail "$encoding: the sheet is gone"
    click_at "$((col + 3))" "$row" 0.1
    await_status
done

mouse_encoding=x10
panel_env=
fresh_sheet wheel
# The switch type list, dropped by a click: two notches down pick the type two rows on, two up
# the first again; the closed list's line shows the type picked.
read -r col row < <(where "▼")
[[ -n $col ]] || fail "no drop-down list"
picked() { screen | sed -n "$((row + 1))p"; }
await_picked() {
    local deadline=$((SECONDS + 10))
    until [[ $(picked) == *"$1"* ]]; do
        ((SECONDS < deadline)) || fail "$2: the list shows $(picked), not $1"
        sleep 0.1
    done
}
first=$(picked | grep -o '[A-Z0-9]*: [^▼]*[^ ▼]')
click_at "$col" "$row" 0.1
await_shown "$first" 2 "the dropped list"
# The list's rows, as dropped: the one two below the type picked is two notches on.
at=$(screen | tail -n +"$((row + 2))" | grep -nF -- "$first" | cut -d: -f1)
third=$(screen | sed -n "$((row + 1 + at + 2))p" | grep -o '[A-Z0-9-]*: [^│]*[^ │]')
[[ -n $third ]] || fail "no row two below the type picked in the dropped list"
mouse wheeldown "$((col - 10))" "$((row + 2))"
mouse wheeldown "$((col - 10))" "$((row + 2))"
await_picked "$third" "two notches down"
mouse wheelup "$((col - 10))" "$((row + 2))"
mouse wheelup "$((col - 10))" "$((row + 2))"
await_picked "$first" "two notches up"
keys Escape
await_shown "$first" 1 "the list closed"

# The first list of Debug Information: its first row scrolls out by a notch and back.
open_debug_information
read -r col row < <(where "Line SPID:")
await_shown "Line SPID:" 2 "at the start"
mouse wheeldown "$((col + 2))" "$((row + 1))"
await_shown "Line SPID:" 1 "a notch down"
screen | sed -n "$((row + 1))p" | grep -qF "Line EPID:" || fail "a notch down: not three rows on"
mouse wheelup "$((col + 2))" "$((row + 1))"
await_shown "Line SPID:" 2 "a notch up"
keys Escape
await_gone "Debug Information"
keys Escape
await_status
echo "PASS"
