#!/usr/bin/env bash
# test_group.sh LIMIT COMMAND [ARG...]: runs a test that starts programs of its own (a simulator,
# tmux, a browser, sshd) in a process group and a scratch folder of its own, and ends both as a
# whole: whatever the test leaves running is stopped when it returns, and a test still running
# after LIMIT seconds is ended (TERM, then KILL 5 s later) and fails, saying so. ctest's own
# time-out kills with SIGKILL, which no test can clean up after: give it a few seconds more
# than LIMIT, so that this bound comes first. The scratch folder is $TMPDIR for the test.
set -u
limit=$1
shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vx-test.XXXXXX") || exit 1
# As /tmp is: the tests run steps as nobody too.
chmod 1777 "$scratch"
export TMPDIR=$scratch

# The test leads a process group of its own (job control gives each job one), in our session:
# a session of its own would make the first terminal it opens, a modem's pseudo-terminal, its
# controlling terminal, and that terminal's hang-up would end the test.
set -m
"$@" &
leader=$!
set +m

# end SIGNAL: sends SIGNAL to every process of the test's group (the traps call it).
# shellcheck disable=SC2317
end() { kill "-$1" -- "-$leader" 2>/dev/null; }
# shellcheck disable=SC2317
cleanup() {
    if end TERM; then
        sleep 0.2
        end KILL
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'end TERM; exit 143' TERM INT HUP

sleep "$limit" &
timer=$!
wait -n -p finished "$leader" "$timer"
status=$?
if [[ $finished != "$leader" ]]; then
    echo "FAIL: still running after $limit s; the test's processes are ended" >&2
    end TERM
    for _ in $(seq 50); do kill -0 "$leader" 2>/dev/null || break; sleep 0.1; done
    end KILL
    exit 1
fi
kill "$timer" 2>/dev/null
exit "$status"
