#!/usr/bin/env bash
# veltrix-ctl as a script runs it: the program against veltrix-sim on a pseudo-terminal, found
# through the registry hive, its output, its exit statuses and a port held by another program.
#   ctl_on_pty.sh VELTRIX_CTL VELTRIX_SIM VELTRIX_MODEM
# Every wait is bounded; the simulator is stopped on every way out.
ctl=$1
sim=$2
installer=$3
. "$(dirname "$0")/sim_on_pty.sh"
sim2=
watcher=
trap '[[ -n $watcher ]] && kill "$watcher" 2>/dev/null; [[ -n $sim2 ]] && kill "$sim2" 2>/dev/null; cleanup' EXIT
start_sim --state "$work/state"

# No modem installed yet, then the one installed modem.
timeout 20 "$ctl" show >"$work/out" 2>"$work/err"
[[ $? == 4 && $(cat "$work/err") == "veltrix-ctl: show: No Veltrix Server Modem installed." ]] ||
    fail "no modem: $(cat "$work/err")"
"$installer" add --model "Veltrix Server Modem" --port "$link" >/dev/null || fail "install"

timeout 20 "$ctl" --json show >"$work/out" 2>"$work/err" || fail "show: $(cat "$work/err")"
jq -e '.command == "show" and .modem == {"model": "Veltrix Server Modem", "port": "COM1"} and
       .switchType == {"code": 4, "name": "NI1: National ISDN 1"}' "$work/out" >/dev/null ||
    fail "show: $(cat "$work/out")"

# set, then show reads it back; the stored profile survives in the simulator's state file.
timeout 60 "$ctl" set --switch-type DSS1 --number1 4930123 >"$work/out" 2>"$work/err" || fail "set: $(cat "$work/err")"
timeout 20 "$ctl" show >"$work/out" 2>"$work/err" || fail "show after set: $(cat "$work/err")"
grep -q '^Switch type:       128 (DSS1: Euro-ISDN)$' "$work/out" || fail "set not read back: $(cat "$work/out")"
grep -q '^#1:                4930123$' "$work/out" || fail "number not read back: $(cat "$work/out")"
grep -q '^SPID1:$' "$work/out" || fail "SPID not cleared: $(cat "$work/out")"

# A wrong argument: one line, a pointer to --help, status 2.
timeout 5 "$ctl" set --number1 12345678901234567 >"$work/out" 2>"$work/err"
[[ $? == 2 && $(cat "$work/err") == "veltrix-ctl: set: --number1 takes at most 16 characters; try 'veltrix-ctl --help'" ]] ||
    fail "usage: $(cat "$work/err")"

# The dump on standard output, in the file's layout.
timeout 60 "$ctl" dump >"$work/dump" 2>"$work/err" || fail "dump: $(cat "$work/err")"
head -c 200 "$work/dump" | grep -q $'^[A-Z][a-z]*day, [A-Z][a-z]* [0-9][0-9], [0-9]\\{4\\},  [0-9:]*\r$' ||
    fail "dump header: $(head -c 80 "$work/dump")"
grep -q $'^Line 2 Info:\r$' "$work/dump" || fail "dump without line 2"

# The port held by another program (this shell's lock on it): status 3, the panel's message.
exec {held}<"$link"
flock -n "$held" || fail "cannot lock the port for the test"
timeout 20 "$ctl" show >"$work/out" 2>"$work/err"
[[ $? == 3 && $(cat "$work/err") == "veltrix-ctl: show: COM1: Device already open. Try later." ]] ||
    fail "port in use: $(cat "$work/err")"
exec {held}<&-

# A lock file under the device's name that no live program holds (empty) still refuses the
# port, and says what is there.
for dir in /var/lock /run/lock; do [[ -d $dir && -w $dir ]] && break; done
device=$(readlink -f "$link")
lock=$dir/LCK..${device##*/}
trap 'rm -f "$lock"; cleanup' EXIT
if [[ -w $dir ]] && : >"$lock"; then
    timeout 20 "$ctl" show >"$work/out" 2>"$work/err"
    status=$?
    rm -f "$lock"
    remover=root
    [[ $(id -u) == 0 ]] || remover="$(id -un) or root"
    expected="veltrix-ctl: show: COM1: Device already open. Try later.
veltrix-ctl: show: $lock is empty; the port stays refused until $remover removes it"
    [[ $status == 3 && $(cat "$work/err") == "$expected" ]] || fail "empty lock: $status $(cat "$work/err")"

    # A live holder is named, on stderr and in the failure's record.
    sleep 30 &
    holder=$!
    printf '%10d\n' "$holder" >"$lock"
    timeout 20 "$ctl" --json show >"$work/out" 2>"$work/err"
    status=$?
    rm -f "$lock"
    note="$lock is held by process $holder (sleep)"
    [[ $status == 3 && $(cat "$work/err") == "veltrix-ctl: show: COM1: Device already open. Try later.
veltrix-ctl: show: $note" ]] || fail "live holder: $status $(cat "$work/err")"
    tail -n 1 "$work/out" | jq -e --argjson pid "$holder" --arg note "$note" \
        '.error == {"kind": "port-in-use", "message": "COM1: Device already open. Try later.",
                    "notes": [$note], "field": null, "command": null,
                    "holder": {"pid": $pid, "program": "sleep"}}' >/dev/null ||
        fail "live holder's record: $(cat "$work/out")"
    kill "$holder"
    wait "$holder" 2>/dev/null

    # Two ports whose links share a base name: one held by a watch, the other still opens.
    mkdir "$work/b"
    other=$work/b/${link##*/}
    "$sim" --link "$other" --no-network </dev/null >"$work/sim2.log" 2>&1 &
    sim2=$!
    for _ in $(seq 100); do [[ -L $other ]] && break; sleep 0.05; done
    [[ -L $other ]] || fail "the second simulator did not start: $(cat "$work/sim2.log")"
    clear_left_locks "$(readlink -f "$other")"
    timeout 30 "$ctl" --port "$other" status --watch >/dev/null 2>"$work/err2" &
    watcher=$!
    shared=$dir/LCK..${link##*/}
    for _ in $(seq 100); do [[ -e $shared ]] && break; sleep 0.05; done
    [[ -e $shared ]] || fail "the watch took no lock under its link's base name: $(cat "$work/err2")"
    timeout 20 "$ctl" show >"$work/out" 2>"$work/err" ||
        fail "a port whose link shares its base name with a held one: $(cat "$work/err")"
    [[ -e $shared ]] || fail "the other port's lock under the shared base name went"
    kill "$watcher" "$sim2"
    wait "$watcher" "$sim2" 2>/dev/null
fi

timeout 5 "$ctl" --version | grep -qx 'veltrix-ctl [0-9.]*' || fail "--version"
exit $((failures > 0))
