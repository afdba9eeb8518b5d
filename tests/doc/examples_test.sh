#!/usr/bin/env bash
# examples_test.sh BINDIR EXAMPLES: the examples the package puts in /usr/share/doc/veltrix, run
# with the programs of BINDIR against veltrix-sim on a pseudo-terminal, healthy and with its lines
# in trouble: veltrix-line-check's line and exit status, and every kind of veltrix-ctl --json
# result valid against veltrix-ctl.schema.json, with no member the schema does not describe.
# The udev rule is the one README.md shows.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/scripts/simulated_modem.sh"
bin=$(cd "$1" && pwd)
examples=$(cd "$2" && pwd)
python=/usr/bin/python3
"$python" -c 'import jsonschema' 2>/dev/null ||
    { echo "FAIL: no jsonschema for $python (Debian package python3-jsonschema, installed by scripts/deps.sh)"; exit 1; }
command -v jq >/dev/null || { echo "FAIL: no jq (Debian package jq, installed by scripts/deps.sh)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vx-examples.XXXXXX")
trap 'stop_simulated_modem; rm -rf "$work"' EXIT
export PATH=$bin:$PATH TZ=UTC
bad=0
n=0
fail() { echo "FAIL: $*"; bad=1; }

rule=$(grep -v '^#' "$examples/99-veltrix.rules")
grep -qxF "    $rule" "$top/README.md" || fail "99-veltrix.rules holds another rule than README.md: $rule"

# simulator [VELTRIX-SIM-OPTION...]: a simulated modem of its own, installed in a hive of its own.
simulator() {
    stop_simulated_modem
    sim=
    local dir=$work/sim$((++n))
    mkdir "$dir"
    start_simulated_modem "$bin" "$dir" "$@"
}

# check STATUS LINE [VELTRIX-SIM-OPTION...]: veltrix-line-check's verdict on the simulator's lines.
check() {
    local status=$1 line=$2 got
    shift 2
    simulator "$@" || { fail "no simulator with $*"; return; }
    got=$("$examples/veltrix-line-check" "Veltrix Server Modem (simulated)" </dev/null)
    local got_status=$?
    [[ $got_status == "$status" && $got == "$line" ]] ||
        fail "with '$*' veltrix-line-check says '$got' (status $got_status), not '$line' ($status)"
}
check 0 "OK: both lines up"
check 1 "WARNING: line 2: Connection Establish, EPID not received. Check SPID" --port-state "04 04 01 04 00"
check 2 "CRITICAL: line 1: Connection Establish, EPID not received. Check SPID; line 2: Connection Establish, EPID not received. Check SPID" --wrong-spid
check 2 "CRITICAL: layer 1 Awaiting Activation" --no-network
got=$(VELTRIX_REGISTRY=$work/none.reg "$examples/veltrix-line-check" </dev/null)
[[ $? == 3 && $got == "UNKNOWN: no-modem: No Veltrix Server Modem installed." ]] ||
    fail "without a modem veltrix-line-check says '$got'"

# results SIMULATOR-OPTIONS COMMANDS: the JSON results of the commands (";" between them) from
# a simulator of its own, in $work/results.N/results.json; in the background, for a modem that
# does not answer takes its time-outs.
results() {
    local options=$1 commands=$2 dir=$work/results.$((++n))
    mkdir "$dir"
    (
        read -ra options <<<"$options"
        start_simulated_modem "$bin" "$dir" "${options[@]}" || fail "no simulator with ${options[*]}"
        while read -ra command; do
            timeout 60 veltrix-ctl --json "${command[@]}" >>"$dir/results.json" 2>"$dir/err" </dev/null
            (($? <= 1)) || fail "veltrix-ctl ${command[*]}: $(cat "$dir/err")"
        done <<<"${commands//;/$'\n'}"
        stop_simulated_modem
        exit "$bad"
    ) &
    groups+=($!)
}
# Every kind of result, from a healthy modem, from one without a clock, from one whose memory
# reads fail, and a test call the far end hangs up at once (else it takes most of a minute).
stop_simulated_modem
sim=
groups=()
results "" "modems;types;show;set --switch-type DSS1 --number1 4930123 --dry-run;set --switch-type DSS1 --number1 4930123;clock;clock --set;status;dump;dump -o $work/dump.txt;debug"
results "--no-clock" "show"
results "--fault error=!DE00B1 --fault error=!00E2" "debug"
results "--fault hang-up=100" "test-call 5551236"
for group in "${groups[@]}"; do wait "$group" || bad=1; done
json=$work/results.json
cat "$work"/results.*/results.json >"$json"
# The failed reads of debug end with the failure's record.
[[ $(wc -l <"$json") == 15 ]] || fail "not every command gave a result: $(cut -c1-60 "$json")"
grep -qx '{"error":{"kind":"refused-by-modem",.*"command":"AT!DE00B1","holder":null}}' "$json" ||
    fail "debug's failed read ends without its record: $(grep error "$json")"

# The schema as it is, and once more with every described object closed to other members.
"$python" "$top/tests/support/schema_check.py" "$examples/veltrix-ctl.schema.json" "$json" || bad=1

((bad == 0)) || exit 1
echo "PASS"
