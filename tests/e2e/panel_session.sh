# shellcheck shell=bash
# panel_session.sh: sourced by the scripts that drive veltrix-panel in a terminal.
#
# open_scratch: a scratch folder ($work) and the name of a tmux server socket of our own, so no
#   session of the user is touched; whatever is started is ended on every way out.
# Several runs in one script: open_scratch sets $base to the scratch folder (removed on the way
#   out as well); fresh_run NAME [VELTRIX-SIM-OPTION...] ends the terminal and the simulator of
#   the run before and starts a simulator from $bin in a folder of its own ($work=$base/NAME);
#   open_sheet runs the panel with --open and picks the modem, up to the sheet's first page;
#   fresh_sheet NAME [VELTRIX-SIM-OPTION...] is both; open_debug_information goes from the
#   sheet's first page to the Diagnostics page and clicks Advanced, up to its lists' rows.
# start_modem BINDIR: veltrix-sim from BINDIR on a pseudo-terminal, installed as a modem in a
#   private registry hive ($VELTRIX_REGISTRY) with the veltrix-modem beside it
#   (scripts/simulated_modem.sh).
# run_panel COMMAND...: runs the panel's command line in a detached tmux session "vx" of
#   $panel_cols x $panel_rows (default 80 x 24);
#   its standard error goes to $work/panel.err and its exit status to $work/status.
#   $panel_env (words such as TERM=xterm-256color) goes into the panel's environment;
#   $panel_prefix (shell words such as 'trap "" HUP;') runs before it in the pane's shell, which
#   stays $panel_linger seconds (default 60) after it.
# run_panel_in_shell COMMAND...: the same, typed at an interactive shell with job control, so
#   that the panel runs as a job (Ctrl+Z stops it, fg continues it); the shell stays.
# panel_pid: the panel's process, in the session of the pane's shell; lock_of: the port's lock file.
# await_settled: waits (at most 20 s) until "Working" has been off the screen for 1.2 s in a row:
#   the program has done its work, and keys typed now are taken (while it shows they do nothing).
# screen, await TEXT [SECONDS], await_command LINE, await_status, keys KEYS..., fail TEXT: read
#   the terminal, wait (polling, at most 10 s or SECONDS) for a text on it, for a command line the modem got
#   or for the panel's end, type, and give up with what was seen. command_lines: the command
#   lines the modem got (a line sent right after a memory display has the display's ending space
#   ahead of it on the line; not here).
# The hand: where TEXT gives the cell "col row" of a text on the screen; click_at COL ROW [GAP]
#   presses the left button there and releases it GAP seconds later (none: in the same write),
#   as the terminal reports it: X10 encoding, or SGR when $mouse_encoding is sgr; mouse KIND COL
#   ROW one press, release, wheelup or wheeldown there alone; paste TEXT
#   pastes as the terminal does (bracketed when the program asked for it); sent PREFIX counts the
#   command lines the modem got that begin with PREFIX, await_sent PREFIX N waits for N of them,
#   sent_during PREFIX SECONDS counts those that come in the next SECONDS.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/simulated_modem.sh"

_panel_cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    stop_simulated_modem
    rm -rf "$work" "$base"
}

open_scratch() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/vx-e2e.XXXXXX")
    base=$work
    socket=vx-e2e-$$
    sim=
    trap _panel_cleanup EXIT
    trap 'exit 130' INT TERM
}

fresh_run() {
    local name=$1
    shift
    tmux -L "$socket" kill-server 2>/dev/null || true
    stop_simulated_modem
    work=$base/$name
    mkdir -p "$work"
    start_simulated_modem "$bin" "$work" "$@" || fail "no simulated modem"
}

open_sheet() {
    run_panel "$bin/veltrix-panel" --open
    await "Select Veltrix Server Modem to configure:"
    keys Enter
    await "Numbers and SPIDs"
}

fresh_sheet() {
    fresh_run "$@"
    open_sheet
}

open_debug_information() {
    local col row
    keys C-PPage C-PPage
    await "[Diagnostics]"
    read -r col row < <(where "[ Advanced ]")
    [[ -n $col ]] || fail "no Advanced button"
    click_at "$((col + 2))" "$row" 0.12
    await "Debug Information"
    await "Line EPID:"
    await "Flag 0:"
}

start_modem() {
    start_simulated_modem "$1" "$work" || fail "no simulated modem"
}

run_panel() {
    local command
    printf -v command '%q ' "$@"
    tmux -L "$socket" -f /dev/null new-session -d -s vx -x "${panel_cols:-80}" -y "${panel_rows:-24}" \
        "${panel_prefix:-} env VELTRIX_REGISTRY='$VELTRIX_REGISTRY' VELTRIX_WINDIR='$work' LANG=C.UTF-8 ${panel_env:-} $command 2>'$work/panel.err'; echo \$? >'$work/status'; sleep ${panel_linger:-60}"
}

run_panel_in_shell() {
    local command
    printf -v command '%q ' "$@"
    tmux -L "$socket" -f /dev/null new-session -d -s vx -x "${panel_cols:-80}" -y "${panel_rows:-24}" \
        "env VELTRIX_REGISTRY='$VELTRIX_REGISTRY' VELTRIX_WINDIR='$work' LANG=C.UTF-8 PS1='shell> ' bash --norc --noprofile -i"
    await 'shell>'
    # One job: a stopped panel is no end for the status.
    keys -l "($command 2>'$work/panel.err'; echo \$? >'$work/status')"
    keys Enter
}

panel_pid() { pgrep -s "$(tmux -L "$socket" display-message -p -t vx '#{pane_pid}')" -x veltrix-panel; }

lock_of() { echo "/run/lock/LCK..$(basename "$link")"; }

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

await() {
    local deadline=$((SECONDS + ${2:-10}))
    while ((SECONDS < deadline)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "the screen never showed \"$1\""
}

await_settled() {
    local deadline=$((SECONDS + 20)) quiet=0
    while ((quiet < 12)); do
        ((SECONDS < deadline)) || fail "the program kept working"
        if screen | grep -qF "Working"; then quiet=0; else quiet=$((quiet + 1)); fi
        sleep 0.1
    done
}

# Waits until the screen no longer shows the text (at most 10 s).
await_gone() {
    local deadline=$((SECONDS + 10))
    while screen | grep -qF -- "$1"; do
        ((SECONDS < deadline)) || fail "\"$1\" stayed on the screen"
        sleep 0.1
    done
}

await_command() {
    local deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
        # All read (no -q): an early end would break the pipe under pipefail.
        command_lines | grep -xF -- "$1" >/dev/null && return 0
        sleep 0.1
    done
    fail "the modem never got \"$1\""
}

await_status() {
    local deadline=$((SECONDS + 10))
    until [[ -s $work/status ]]; do
        ((SECONDS < deadline)) || fail "veltrix-panel did not end"
        sleep 0.1
    done
}

keys() { tmux -L "$socket" send-keys -t vx "$@"; }

where() {
    # Characters, not bytes, make the column: the screen's lines and boxes are multibyte.
    local LC_ALL=C.UTF-8 line row=0 before
    while IFS= read -r line; do
        if [[ $line == *"$1"* ]]; then
            before=${line%%"$1"*}
            echo "${#before} $row"
            return
        fi
        row=$((row + 1))
    done < <(screen)
}

# The bytes (in hex) of one report of the left button: press or release at a 0-based cell.
_mouse_report() {
    local kind=$1 col=$2 row=$3
    # The button: 0 the left one, 64 and 65 the wheel turned up and down.
    local button=0
    [[ $kind == wheelup ]] && button=64
    [[ $kind == wheeldown ]] && button=65
    if [[ ${mouse_encoding:-x10} == sgr ]]; then
        local final=M
        [[ $kind == release ]] && final=m
        printf '\e[<%d;%d;%d%s' "$button" $((col + 1)) $((row + 1)) "$final" | od -An -tx1
    else
        [[ $kind == release ]] && button=3
        printf '1b 5b 4d %x %x %x' $((button + 32)) $((col + 33)) $((row + 33))
    fi
}

# mouse KIND COL ROW: one report of a press, a release, or a wheel turned (wheelup, wheeldown).
mouse() {
    # shellcheck disable=SC2046 # the report's bytes are words
    keys -H $(_mouse_report "$1" "$2" "$3")
}

click_at() {
    local col=$1 row=$2 gap=${3:-}
    if [[ -n $gap ]]; then
        mouse press "$col" "$row"
        sleep "$gap"
        mouse release "$col" "$row"
    else
        # shellcheck disable=SC2046 # the report's bytes are words
        keys -H $(_mouse_report press "$col" "$row") $(_mouse_report release "$col" "$row")
    fi
}

paste() {
    tmux -L "$socket" set-buffer -- "$1"
    tmux -L "$socket" paste-buffer -p -t vx
}

# The command lines the modem got, in order; without the space that ended a memory display
# before one.
command_lines() {
    grep -a ' line "' "$work/transcript.log" 2>/dev/null | sed 's/^[0-9]* line " *//; s/"$//'
}

sent() { command_lines | awk -v p="$1" 'index($0, p) == 1 { n++ } END { print n + 0 }'; }

await_sent() {
    local deadline=$((SECONDS + 10))
    until (($(sent "$1") >= $2)); do
        ((SECONDS < deadline)) || fail "the modem got \"$1...\" $(sent "$1") times, not $2"
        sleep 0.1
    done
}

sent_during() {
    local before
    before=$(sent "$1")
    sleep "$2"
    echo $(($(sent "$1") - before))
}
