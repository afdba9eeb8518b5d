# panel_session.sh: sourced by the scripts that drive veltrix-panel in a terminal.
#
# open_scratch: a scratch folder ($work) and the name of a tmux server socket of our own, so no
#   session of the user is touched; whatever is started is ended on every way out.
# start_modem BINDIR: veltrix-sim from BINDIR on a pseudo-terminal, installed as a modem in a
#   private registry hive ($VELTRIX_REGISTRY) with the veltrix-modem beside it
#   (scripts/simulated_modem.sh).
# run_panel COMMAND...: runs the panel's command line in a detached 80 x 24 tmux session "vx";
#   its standard error goes to $work/panel.err and its exit status to $work/status.
# screen, await TEXT, await_command LINE, await_status, keys KEYS..., fail TEXT: read the
#   terminal, wait (polling, at most 10 s) for a text on it, for a command line the modem got
#   or for the panel's end, type, and give up with what was seen.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/simulated_modem.sh"

_panel_cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    stop_simulated_modem
    rm -rf "$work"
}

open_scratch() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/vx-e2e.XXXXXX")
    socket=vx-e2e-$$
    sim=
    trap _panel_cleanup EXIT
    trap 'exit 130' INT TERM
}

start_modem() {
    start_simulated_modem "$1" "$work" || fail "no simulated modem"
}

run_panel() {
    local command
    printf -v command '%q ' "$@"
    tmux -L "$socket" -f /dev/null new-session -d -s vx -x 80 -y 24 \
        "env VELTRIX_REGISTRY='$VELTRIX_REGISTRY' VELTRIX_WINDIR='$work' LANG=C.UTF-8 $command 2>'$work/panel.err'; echo \$? >'$work/status'; sleep 60"
}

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
    local deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "the screen never showed \"$1\""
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
        grep -aqF -- " line \"$1\"" "$work/transcript.log" 2>/dev/null && return 0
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
