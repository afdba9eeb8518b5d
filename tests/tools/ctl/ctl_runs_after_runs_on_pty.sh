#!/usr/bin/env bash
# A run of veltrix-ctl ended by a signal at one of its sendings or continuation characters, then
# at once the next run, against one veltrix-sim on a pseudo-terminal, whose line keeps what the
# modem still says for the next program: the next run is right at its first try (show's record
# as a clean run gives it, each command sent once).
#   ctl_runs_after_runs_on_pty.sh VELTRIX_CTL VELTRIX_SIM
# Every wait is bounded; the simulator is stopped on every way out.
ctl=$1
# shellcheck disable=SC2034 # sim_on_pty.sh starts it
sim=$2
# shellcheck source=tests/tools/ctl/sim_on_pty.sh
. "$(dirname "$0")/sim_on_pty.sh"
transcript=$work/transcript
# A fresh simulator with these options, the stored profile kept from the one before.
start_line() {
    start_sim --no-stdin --state "$work/state" --transcript "$transcript" "$@"
    stty -F "$link" 115200 raw -echo || exit 1
}
start_line

# The command lines the device has received from transcript line $1 on.
lines_from() { tail -n +"$1" "$transcript" | sed -n 's/^[0-9]* line "\(.*\)"$/\1/p'; }
# show's record without the clock, which moves on.
shown() { timeout 20 "$ctl" --port "$link" --json show 2>"$work/err" | jq -c 'del(.clock)'; }

# The modem as the interrupted runs of set leave it; the clean run's record and command lines.
timeout 20 "$ctl" --port "$link" set --number2 777 >/dev/null 2>"$work/err" || fail "set: $(cat "$work/err")"
from=$(($(wc -l <"$transcript") + 1))
clean=$(shown) || { fail "a clean show: $(cat "$work/err")"; exit 1; }
clean_lines=$(lines_from "$from")

# signal, command line, the command line at which the signal comes and how many continuation
# CRs after it. The device holds its answer to that command line 300 ms, so that the signal comes
# while the program waits for it however loaded the machine is; the held answer then comes after
# the close, and the next run's opening must drop it.
rows=(
    "HUP show AT!00E2 0" "INT show AT&V 0" "TERM show ATE0Q0V1 0" "HUP show AT!00E2 1"
    "INT debug AT!DE00B0 7" "TERM debug AT!00E2 0" "HUP debug AT!DE00B1 14"
    "TERM dump AT!9A00 40" "HUP dump ATI8 0" "INT dump AT!A800 60"
    "TERM status ATI14 0" "HUP status AT!00E2 1"
    "INT set AT&V 0" "TERM set AT!00E2 1" "HUP set AT&Z6=777 0"
)
for row in "${rows[@]}"; do
    read -r signal command at crs <<<"$row"
    what="$command ended by SIG$signal at $at + $crs CRs"
    args=("$command")
    [[ $command == set ]] && args+=(--number2 777)
    start_line --fault "stall=${at#AT}:0:300"
    from=$(($(wc -l <"$transcript") + 1))
    timeout 60 "$ctl" --port "$link" "${args[@]}" >/dev/null 2>"$work/err" &
    pid=$!
    # The moment in the device's transcript, as it is written: the line, then that many empty
    # lines (continuation CRs).
    seen=0 n=0
    while read -r -t 20 entry; do
        [[ $entry =~ ^[0-9]+\ line\ \"(.*)\"$ ]] || continue
        text=${BASH_REMATCH[1]}
        if [[ $text == "$at" || $text == " $at" ]]; then
            seen=1 n=0
        elif ((seen)) && [[ -z $text ]]; then
            n=$((n + 1))
        fi
        ((seen && n >= crs)) && break
    done < <(tail -n +"$from" --pid="$pid" -f "$transcript")
    kill -s "$signal" "$(pgrep -P "$pid" -x veltrix-ctl || echo "$pid")"
    wait "$pid"
    status=$?
    [[ $status == $((128 + $(kill -l "$signal"))) ]] || fail "$what: status $status: $(cat "$work/err")"
    from=$(($(wc -l <"$transcript") + 1))
    next=$(shown) || fail "$what: the next run failed: $(cat "$work/err")"
    [[ $next == "$clean" ]] || fail "$what: the next run showed $next"
    [[ $(lines_from "$from") == "$clean_lines" ]] ||
        fail "$what: the next run sent $(lines_from "$from" | tr '\n' ' ')"
done
exit $((failures > 0))
