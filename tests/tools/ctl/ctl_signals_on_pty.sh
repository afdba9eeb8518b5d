#!/usr/bin/env bash
# veltrix-ctl ended from outside, against veltrix-sim on a pseudo-terminal: SIGHUP, SIGTERM,
# SIGINT and a closed output pipe, while it opens the port, in the middle of an exchange, while it
# watches the lines and while it dials. Each run must end with 128 + the signal (1 for the pipe),
# leave no lock file of its own, and leave the modem with its echo on: the device's answer to a
# plain "AT" afterwards says so.
#   ctl_signals_on_pty.sh VELTRIX_CTL VELTRIX_SIM VELTRIX_MODEM
# Every wait is bounded; the simulator is stopped on every way out.
ctl=$1
sim=$2
installer=$3
. "$(dirname "$0")/sim_on_pty.sh"

# A fresh simulator with these options, its line set to speed before the program opens it.
start_at() {
    local speed=$1
    shift
    start_sim --no-stdin "$@"
    stty -F "$link" "$speed" raw -echo || exit 1
}

# The modem's echo, as its answer to "AT" at the given speed shows it: "on" when the answer
# repeats the command. What the device still had queued for the ended program (its late
# replies, a dial's "NO CARRIER") reaches this reader first and never holds "AT".
echo_state() {
    stty -F "$link" "$1" raw -echo
    if (
        exec 3<>"$link"
        printf 'AT\r' >&3
        timeout 6 grep -a -q 'AT' <&3
    ); then
        echo on
    else
        echo off
    fi
}

# Runs the command, ends it after delay seconds with signal (or with its output pipe closed)
# and judges the end. The remaining arguments are veltrix-ctl's.
run_and_end() {
    local what=$1 ending=$2 delay=$3 probeSpeed=$4
    shift 4
    local status pid
    if [[ $ending == pipe ]]; then
        # The reader is gone before anything is written.
        timeout 60 "$ctl" "$@" 2>"$work/err" | true
        status=${PIPESTATUS[0]}
        want=1
        grep -q 'cannot write the output' "$work/err" || fail "$what, pipe: $(cat "$work/err")"
    else
        timeout 60 "$ctl" "$@" >"$work/out" 2>"$work/err" &
        pid=$!
        sleep "$delay"
        local started=$SECONDS
        # The program itself, not the timeout wrapper: the wrapper would pass the signal on.
        kill -s "$ending" "$(pgrep -P "$pid" -x veltrix-ctl || echo "$pid")"
        wait "$pid"
        status=$?
        want=$((128 + $(kill -l "$ending")))
        ((SECONDS - started <= 2)) || fail "$what, $ending: took $((SECONDS - started)) s to end"
    fi
    [[ $status == "$want" ]] || fail "$what, $ending: status $status, not $want: $(cat "$work/err")"
    # Under the link's name and the device's (its basename, and its path below /dev).
    local device name
    device=$(readlink -f "$link")
    for name in "${link##*/}" "${device##*/}" "$(sed 's|^/dev/||; s|/|_|g' <<<"$device")"; do
        [[ -e /run/lock/LCK..$name || -e /var/lock/LCK..$name ]] &&
            fail "$what, $ending: the port's lock LCK..$name is left"
    done
    local echo
    echo=$(echo_state "$probeSpeed")
    [[ $echo == on ]] || fail "$what, $ending: the modem's echo is $echo"
}

start_at 115200
"$installer" add --model "Veltrix Server Modem" --port "$link" >/dev/null || fail "install"

for ending in HUP TERM INT; do
    # Opening: every reply comes 2 s late.
    start_at 115200 --fault delay=2000
    run_and_end opening "$ending" 1 115200 show
    # In the middle of an exchange: the settings' reply stalls after a few bytes.
    start_at 115200 --fault 'stall=&V:20:2500'
    run_and_end mid-exchange "$ending" 1 115200 show
    # Watching lines that never come up.
    start_at 115200 --no-network
    run_and_end watching "$ending" 1.5 115200 status --watch
    # Dialling a number that does not answer.
    start_at 115200
    run_and_end dialling "$ending" 2 115200 test-call 5559999
done
# A closed pipe: the result that cannot be written, and a watch that cannot go on.
start_at 115200 --no-network
run_and_end result pipe 0 115200 show
run_and_end watching pipe 0 115200 status --watch
# A line left at 38400 bit/s by someone else: the echo's command must leave at the program's
# speed, before the line's own settings are put back.
start_at 38400 --no-network
run_and_end "watching, the line found at 38400" TERM 1.5 115200 status --watch
exit $((failures > 0))
