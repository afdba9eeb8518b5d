# shellcheck shell=bash
# simulated_modem.sh: sourced by scripts/run.sh and the tests that run programs against the
# simulator.
#
# start_simulated_modem BINDIR WORKDIR [VELTRIX-SIM-OPTION...]: veltrix-sim from BINDIR on a
#   pseudo-terminal, its link ($link), state, transcript and log in WORKDIR, installed with the
#   veltrix-modem beside it as a modem in a private registry hive (WORKDIR/system.reg, exported as
#   VELTRIX_REGISTRY); $sim is its process. Returns 1, with the simulator's log on standard
#   error, when it does not start.
# stop_simulated_modem: ends the simulator, if one was started, and waits for it.
# clear_left_locks DEVICE: removes the lock files under the names of DEVICE, a simulator's
#   terminal just made (LCK..<basename>, and LCK..<path below /dev with "/" as "_">). No program
#   holds a new terminal yet: such a lock was left by a program killed on a terminal of the same
#   number before. Root's programs take a dead owner's lock over, but an ordinary user's may not
#   (the lock folder is sticky), and nobody takes over one whose pid another process has got
#   since (pids come round). Where we may not remove them (not root), they stay.
#   start_simulated_modem clears its terminal's.
#
# The link's name is this script's own and its folder's: lock files are named after it (not
# after its folder), and other runs, or other modems of this run, may be using the same name at
# the same time.

start_simulated_modem() {
    local bin=$1 work=$2
    shift 2
    link=$work/ttyVX$$-${work##*/}
    "$bin/veltrix-sim" --link "$link" --state "$work/modem.state" --transcript "$work/transcript.log" "$@" \
        </dev/null >"$work/sim.log" 2>&1 &
    sim=$!
    for _ in $(seq 100); do [[ -e $link ]] && break; sleep 0.05; done
    if [[ ! -e $link ]]; then
        echo "the simulator did not start:" >&2
        cat "$work/sim.log" >&2
        return 1
    fi
    clear_left_locks "$(readlink -f "$link")"
    export VELTRIX_REGISTRY=$work/system.reg
    "$bin/veltrix-modem" add --model "Veltrix Server Modem (simulated)" --port "$link" >/dev/null
}

stop_simulated_modem() {
    if [[ -n ${sim:-} ]]; then
        kill "$sim" 2>/dev/null || true
        wait "$sim" 2>/dev/null || true
    fi
}

clear_left_locks() {
    local device=$1 below=${1#/dev/} dir name
    local names=("LCK..${device##*/}")
    [[ $below == */* ]] && names+=("LCK..${below//\//_}")
    for dir in /var/lock /run/lock; do
        for name in "${names[@]}"; do rm -f "$dir/$name" 2>/dev/null || true; done
    done
}
