#!/usr/bin/env bash
# panel_in_terminal.sh BINDIR SCREENDIR
#
# Drives veltrix-panel in a detached 80 x 24 tmux session (its own server socket, so no session
# of the user is touched) against veltrix-sim on a pseudo-terminal, installed into a private
# registry hive. Every wait polls with a deadline; whatever was started is ended on every way out.
# The screens seen are written to SCREENDIR, one file per dialog or page.
set -euo pipefail
bin=$1
screens=$2
mkdir -p "$screens"
work=$(mktemp -d "${TMPDIR:-/tmp}/vx-e2e.XXXXXX")
socket=vx-e2e-$$
sim=

cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    if [[ -n $sim ]]; then
        kill "$sim" 2>/dev/null || true
        wait "$sim" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen:" >&2
    tmux -L "$socket" capture-pane -p -t vx >&2 2>/dev/null || true
    [[ -s $work/status ]] && echo "--- veltrix-panel ended with status $(cat "$work/status"):" >&2
    cat "$work/panel.err" >&2 2>/dev/null || true
    echo "--- transcript (last lines):" >&2
    grep -a ' line ' "$work/transcript.log" 2>/dev/null | tail -20 >&2 || true
    exit 1
}

screen() { tmux -L "$socket" capture-pane -p -t vx; }

# Waits until the screen shows the text (fixed string), at most 10 s.
await() {
    local deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "the screen never showed \"$1\""
}

# Waits until the simulator has seen the command line, at most 10 s.
await_command() {
    local deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
        grep -aqF -- " line \"$1\"" "$work/transcript.log" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "the modem never got \"$1\""
}

keys() { tmux -L "$socket" send-keys -t vx "$@"; }
save() { screen >"$screens/$1.txt"; }

# The simulated modem.
link=$work/ttyVX0
"$bin/veltrix-sim" --link "$link" --state "$work/modem.state" --transcript "$work/transcript.log" \
    </dev/null >"$work/sim.log" 2>&1 &
sim=$!
for _ in $(seq 100); do [[ -e $link ]] && break; sleep 0.05; done
[[ -e $link ]] || fail "the simulator did not start: $(cat "$work/sim.log")"

export VELTRIX_REGISTRY=$work/system.reg
"$bin/veltrix-modem" add --model "Veltrix Server Modem (simulated)" --port "$link" >/dev/null

# The panel in its terminal; its exit status lands in a file.
tmux -L "$socket" -f /dev/null new-session -d -s vx -x 80 -y 24 \
    "env VELTRIX_REGISTRY='$VELTRIX_REGISTRY' VELTRIX_WINDIR='$work' LANG=C.UTF-8 '$bin/veltrix-panel' 2>'$work/panel.err'; echo \$? >'$work/status'; sleep 60"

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
deadline=$((SECONDS + 10))
until [[ -s $work/status ]]; do
    ((SECONDS < deadline)) || fail "veltrix-panel did not end on q"
    sleep 0.1
done
[[ $(cat "$work/status") == 0 ]] || fail "veltrix-panel ended with status $(cat "$work/status")"
echo "PASS"
