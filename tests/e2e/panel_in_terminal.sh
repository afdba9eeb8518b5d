#!/usr/bin/env bash
# panel_in_terminal.sh BINDIR SCREENDIR
#
# Drives veltrix-panel in an 80 x 24 tmux terminal against veltrix-sim (panel_session.sh). The
# screens seen are written to SCREENDIR, one file per dialog or page.
set -euo pipefail
bin=$1
screens=$2
mkdir -p "$screens"
source "$(dirname "$0")/panel_session.sh"
save() { screen >"$screens/$1.txt"; }

open_scratch
start_modem "$bin"
run_panel "$bin/veltrix-panel"

await "Veltrix Control Panel"
save panel
keys Enter
await "Select Veltrix Server Modem to configure:"
await "Veltrix Server Modem (simulated)"
save modem_selection
keys Enter
await "[Switch Type and Numbers]"
await "Numbers and SPIDs"
save switch_type_page

# A test call with the keyboard alone, before the settings change: Ctrl+PgDn three times to the
# Diagnostics page, where the focus stays on the tab strip; Tab reaches Run and then the number
# box, Space presses Run.
keys C-NPage C-NPage C-NPage
await "[Diagnostics]"
keys Tab Tab 5551236 BTab Space
await_command "ATD5551236"
await "Test Pass."
save test_call_passed
# With the number box emptied, Run says so in a message box; Enter closes it and the focus is
# back on Run. Then on to the first page again, where the focus is on the tab strip.
keys Tab
for _ in 1 2 3 4 5 6 7; do keys BSpace; done
keys BTab Space
await " No Number to dial."
save no_number_box
keys Enter
deadline=$((SECONDS + 10))
until ! screen | grep -qF "No Number to dial." &&
    tmux -L "$socket" capture-pane -e -p -t vx | grep -qF $'\e[1m\e[37m\e[44m[ Run ]'; do
    ((SECONDS < deadline)) || fail "the focus did not come back to Run after the message box"
    sleep 0.1
done
keys C-NPage C-NPage
await "[Switch Type and Numbers]"

# The switch type: into the list (Tab from the tabs), the next type, Apply, then OK.
before=$(screen | grep -o '[A-Z0-9]*: [A-Za-z0-9 ]*▼' || true)
keys Tab Down
deadline=$((SECONDS + 10))
while [[ $(screen | grep -o '[A-Z0-9]*: [A-Za-z0-9 ]*▼' || true) == "$before" ]]; do
    ((SECONDS < deadline)) || fail "the switch type did not change"
    sleep 0.1
done
save switch_type_changed
keys M-a
await_command "AT+IZ=0"
grep -aE ' line " *AT\+ISW=[0-9]+"' "$work/transcript.log" >/dev/null || fail "no AT+ISW= before AT+IZ=0"
grep -aF ' line "AT&W"' "$work/transcript.log" >/dev/null || fail "no AT&W before AT+IZ=0"
# Every page, forwards with Ctrl+PgDn, then back to the first.
pages=$(screen | sed -n 3p)
for page in "Port Monitor" "Date and Time" "Diagnostics" "About"; do
    [[ $pages == *"$page"* ]] || continue
    keys C-NPage
    await "[$page]"
    sleep 0.3  # the page's first refresh
    save "$(tr 'A-Z ' 'a-z_' <<<"$page")_page"
done

keys C-NPage
await "[Switch Type and Numbers]"

keys Enter
await_command "ATE1&W"
await "Settings stored in the modem."
save panel_after_ok
keys q
await_status
[[ $(cat "$work/status") == 0 ]] || fail "veltrix-panel ended with status $(cat "$work/status")"
echo "PASS"
