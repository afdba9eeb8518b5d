# shellcheck shell=bash
# What the scripts that run veltrix-ctl against veltrix-sim share; sourced, with $sim set.
# Makes the work folder $work (removed at the end) and the link's path $link, named so that no
# other run uses its lock at the same time; fail() counts failures in $failures. What it started
# is ended on every way out, a signal too.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/simulated_modem.sh"
: "${sim:?the sourcing script sets \$sim to veltrix-sim}"
work=$(mktemp -d "${TMPDIR:-/tmp}/vxctl-pty.XXXXXX")
link=$work/ttyVXCTL$$
simpid=
cleanup() {
    [[ -n $simpid ]] && kill "$simpid" 2>/dev/null && wait "$simpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
export VELTRIX_REGISTRY=$work/system.reg TZ=UTC

# A fresh simulator on $link with these options (the one before stopped), waited for; what
# earlier runs left in its terminal's lock files is cleared.
start_sim() {
    if [[ -n $simpid ]]; then kill "$simpid" 2>/dev/null && wait "$simpid" 2>/dev/null; fi
    "$sim" --link "$link" "$@" </dev/null >"$work/sim.log" 2>&1 &
    simpid=$!
    for _ in $(seq 100); do [[ -L $link ]] && break; sleep 0.05; done
    [[ -L $link ]] || { echo "the simulator did not start:" >&2; cat "$work/sim.log" >&2; exit 1; }
    clear_left_locks "$(readlink -f "$link")"
}
