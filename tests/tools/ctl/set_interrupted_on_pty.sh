#!/usr/bin/env bash
# veltrix-ctl set ended by a signal during the line reset ("AT+IZ=0", two seconds on the device),
# against veltrix-sim on a pseudo-terminal: the write goes on to its storing, the program then
# ends with 128 + the signal, the stored profile is the one asked for with the echo on, and the
# next run reads nothing the ended one left on the line. A second signal ends the program at
# once.
#   set_interrupted_on_pty.sh VELTRIX_CTL VELTRIX_SIM VELTRIX_MODEM
# Every wait is bounded; the simulator is stopped on every way out.
ctl=$1
sim=$2
installer=$3
. "$(dirname "$0")/sim_on_pty.sh"

state=$work/state
start_sim --no-stdin --state "$state" --transcript "$work/transcript"
"$installer" add --model "Veltrix Server Modem" --port "$link" >/dev/null || fail "install"

# Waits (at most 10 s) until the device has received the command line.
await_line() {
    local command=$1
    for _ in $(seq 200); do
        grep -q -F "line \"$command\"" "$work/transcript" && return 0
        sleep 0.05
    done
    fail "the device never received $command"
    return 1
}

# The program itself, not the timeout wrapper.
program_of() { pgrep -P "$1" -x veltrix-ctl || echo "$1"; }

# set, ended by one signal (or two, "twice") once the device received AT+IZ=0; $taken is the
# time from the signal to the end, in seconds.
set_and_end() {
    local ending=$1 times=$2 number=$3
    timeout 60 "$ctl" set --switch-type ATT --number1 "$number" --spid1 0155500011 \
        >"$work/out" 2>"$work/err" &
    local pid=$! status started
    await_line "AT+IZ=0"
    kill -s "$ending" "$(program_of "$pid")"
    started=$SECONDS
    if [[ $times == twice ]]; then
        sleep 0.2
        kill -s "$ending" "$(program_of "$pid")" 2>/dev/null
    fi
    wait "$pid"
    status=$?
    ((status == 128 + $(kill -l "$ending"))) || fail "$ending $times: status $status: $(cat "$work/err")"
    [[ -s $work/out ]] && fail "$ending $times: reported as done: $(cat "$work/out")"
    taken=$((SECONDS - started))
}

for ending in HUP TERM INT; do
    : >"$work/transcript"
    set_and_end "$ending" once "555-000${#ending}"
    # The line reset takes two seconds: the program waited for it, and for the storing after.
    ((taken >= 1)) || fail "$ending: ended after ${taken}s, before the line reset was done"
    grep -q -F 'line "ATE1&W"' "$work/transcript" || fail "$ending: ATE1&W was not sent"
    for want in echo=1 switch=2 "z4=555-000${#ending}" z5=0155500011; do
        grep -q -x -F "$want" "$state" || fail "$ending: the stored profile lacks $want: $(cat "$state")"
    done
    # The next run at its first try, with the settings just stored.
    timeout 30 "$ctl" --json show >"$work/show" 2>"$work/err" || fail "$ending: the next show failed: $(cat "$work/err")"
    grep -q '"number1":"555000'"${#ending}"'"' "$work/show" || fail "$ending: the next show: $(cat "$work/show")"
done

# A second signal ends at once, not after the two seconds of the line reset.
: >"$work/transcript"
set_and_end TERM twice 5550009
((taken <= 1)) || fail "a second signal took ${taken}s to end the program"
exit $((failures > 0))
