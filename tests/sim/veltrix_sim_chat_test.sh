#!/usr/bin/env bash
# veltrix-sim speaks standard AT to a program nobody here wrote: chat from the ppp package.
#   veltrix_sim_chat_test.sh VELTRIX_SIM [CHAT]
# Every wait is bounded; the simulator is stopped on every way out.
set -u
sim=$1
chat=${2:-/usr/sbin/chat}
if [[ ! -x $chat ]]; then
    echo "chat not found at $chat (Debian package ppp, installed by scripts/deps.sh)" >&2
    exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/vxsim-chat.XXXXXX")
link=$work/ttyVX0
pid=
supervised=
# shellcheck disable=SC2317 # the EXIT trap runs it, with the pids set below
cleanup() {
    for p in $pid $supervised; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

start() {
    "$sim" --link "$link" --transcript "$work/transcript.log" "$@" </dev/null >"$work/sim.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do [[ -L $link ]] && return 0; sleep 0.05; done
    echo "the simulator did not start:" >&2
    cat "$work/sim.log" >&2
    exit 1
}
stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=
}
# chat with its standard input and output on the link, bounded by its own time-out and ours.
# shellcheck disable=SC2094 # chat talks to the modem on one terminal, both ways
talk() { timeout 15 "$chat" -t 2 "$@" <"$link" >"$link"; }

# The command line: one line of version, a wrong argument answered in one line on stderr with
# status 2, a value after "=" as well as in the next word.
version=$("$sim" --version) || fail "--version failed"
[[ $version == "veltrix-sim "* && $(wc -l <<<"$version") == 1 ]] || fail "--version gave '$version'"
"$sim" --help | grep -q -- '--fault F' || fail "--help lacks the faults"
"$sim" --bogus >"$work/out" 2>"$work/err"
status=$?
((status == 2)) || fail "a wrong argument ended with status $status"
[[ ! -s $work/out && $(wc -l <"$work/err") == 1 ]] && grep -q -- "--help" "$work/err" ||
    fail "a wrong argument was answered with: $(cat "$work/out" "$work/err")"

start --fault=tail=2:20
talk '' AT OK ATI3 'Veltrix Server Modem' OK '' || fail "chat did not get the expected replies"
talk '' ATE0Q0V1 OK 'AT+ISW?' OK 'AT&V' ISW= OK '' || fail "a second client after the first closed got no answer"
talk '' AT NO-SUCH-REPLY && fail "chat succeeded on a reply the device never gives"
talk '' ATXYZ OK && fail "an unknown command was answered OK"
grep -q ' line "ATI3"' "$work/transcript.log" || fail "the transcript lacks the command ATI3"

# The speed rule on a real pseudo-terminal: the client's speed is read from the terminal settings.
stty -F "$link" 9600
talk '' AT OK && fail "the device answered at 9600 bit/s"
stty -F "$link" 57600
talk '' AT OK || fail "the device did not answer at 57600 bit/s"
stty -F "$link" 115200
talk '' AT OK || fail "the device did not answer at 115200 bit/s again"

# A dropped line (SIGUSR1): the link comes back on a new pseudo-terminal.
before=$(readlink "$link")
kill -USR1 "$pid"
for _ in $(seq 60); do [[ -L $link && $(readlink "$link") != "$before" ]] && break; sleep 0.05; done
talk '' AT OK || fail "no answer after the line came back"

stop
[[ -e $link || -L $link ]] && fail "the link was left behind"

# A pipe on stdin: closing it ends the simulator.
exec 3> >(sleep 0.3; exec "$sim" --link "$link" >"$work/sim2.log" 2>&1)
supervised=$!
for _ in $(seq 100); do [[ -L $link ]] && break; sleep 0.05; done
[[ -L $link ]] || fail "the simulator with a pipe on stdin did not start"
exec 3>&-
for _ in $(seq 100); do [[ -L $link ]] || break; sleep 0.05; done
[[ -L $link ]] && fail "closing stdin did not end the simulator"
[[ -L $link ]] || supervised=

((failures == 0)) && echo "all chat checks passed"
exit $((failures != 0))
