#!/usr/bin/env bash
# The collector as its service runs it, by hand: against veltrix-sim on a pseudo-terminal, with
# Debian's node exporter started on the loopback, its textfile collector at a folder of the test.
# The exporter's /metrics carries the modem's states as status --json reports them; a line taken
# down shows in the next scrape; a port another program holds and a modem that does not answer
# give veltrix_scrape_success 0 with their kinds, the port without the modem being sent a byte;
# a veltrix-ctl that prints nothing leaves the last file in place. Run as root, veltrix-ctl runs
# as nobody with the group dialout, as the service runs it as its own user, and the exporter as
# nobody too, as Debian runs it as prometheus.
#   node_exporter.sh VELTRIX_CTL VELTRIX_SIM VELTRIX_MODEM
# Every wait is bounded; the simulator and the exporter are stopped on every way out.
ctl=$1
sim=$2
installer=$3
top=$(cd "$(dirname "$0")/../.." && pwd)
exporter_program=$(command -v prometheus-node-exporter) ||
    { echo "SKIP: prometheus-node-exporter is not installed (scripts/deps.sh)"; exit 77; }
command -v promtool >/dev/null || { echo "SKIP: promtool is not installed (Debian's prometheus)"; exit 77; }
. "$(dirname "$0")/../tools/ctl/sim_on_pty.sh"
exporter=
trap '[[ -n $exporter ]] && kill "$exporter" 2>/dev/null && wait "$exporter" 2>/dev/null; cleanup' EXIT
PATH=$(dirname "$ctl"):$PATH
textdir=$work/textfile
mkdir "$textdir"

# The service's settings as systemd hands them over: its Environment= lines, then the settings
# file. As root, the user is one that exists here; the port is given the group dialout, as udev
# gives serial ports, and nothing else lets that user open it.
settings=()
while IFS= read -r line; do settings+=("${line#Environment=}"); done \
    < <(grep '^Environment=' "$top/debian/prometheus-veltrix-collector.service")
while IFS= read -r line; do settings+=("$line"); done \
    < <(grep -E '^[A-Z_]+=' "$top/debian/prometheus-veltrix-collector.default")
as_root=0
as_exporter=()
if (($(id -u) == 0)); then
    as_root=1
    settings+=(VELTRIX_COLLECTOR_USER=nobody)
    as_exporter=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chmod 755 "$work"
fi
open_to_dialout() {
    ((as_root)) || return 0
    local pts
    pts=$(readlink -f "$link")
    chgrp dialout "$pts" && chmod 660 "$pts"
}
collect() { env "${settings[@]}" "$top/prometheus/veltrix-collector" "$textdir"; }

# The exporter on a free port of the loopback (another run may take it first: then the next).
for _ in 1 2 3; do
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "${as_exporter[@]}" "$exporter_program" --web.listen-address="127.0.0.1:$port" --collector.disable-defaults \
        --collector.textfile --collector.textfile.directory="$textdir" >"$work/exporter.log" 2>&1 &
    exporter=$!
    for _ in $(seq 100); do
        curl -sf --max-time 2 "http://127.0.0.1:$port/metrics" >/dev/null && break
        kill -0 "$exporter" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$exporter" 2>/dev/null && break
    wait "$exporter"
    exporter=
done
[[ -n $exporter ]] || { echo "the node exporter did not start:" >&2; cat "$work/exporter.log" >&2; exit 1; }
scrape() { curl -sf --max-time 10 "http://127.0.0.1:$port/metrics" | grep '^veltrix_\|^node_textfile_scrape_error'; }

# The series the scrape must hold for the modem's state as status --json gives it; the exporter
# writes labels in the order of their names.
model='Veltrix "Server" Modem \ test'
escaped=${model//\\/\\\\}
escaped=${escaped//\"/\\\"}
expected_series() {
    local json
    json=$(timeout 30 "$ctl" --json status) || { fail "status: $json"; return; }
    up() { jq -r "if $1 then 1 else 0 end" <<<"$json"; }
    echo "veltrix_scrape_success{model=\"$escaped\",port=\"COM1\"} 1"
    echo "veltrix_layer1_up{model=\"$escaped\",port=\"COM1\"} $(up .layer1.up)"
    for line in 1 2; do
        echo "veltrix_line_layer2_up{line=\"$line\",model=\"$escaped\",port=\"COM1\"} $(up ".line$line.layer2.up")"
        echo "veltrix_line_layer3_up{line=\"$line\",model=\"$escaped\",port=\"COM1\"} $(up ".line$line.layer3.up")"
    done
}
# expect_in SCRAPE-FILE LINE...: each line is in the scrape.
expect_in() {
    local file=$1 line
    shift
    for line in "$@"; do grep -qxF -- "$line" "$file" || fail "the scrape lacks: $line"; done
}
# A run of the collector: the file it published passes promtool and left no temporary file.
published() {
    promtool check metrics <"$textdir/veltrix.prom" || fail "promtool rejects: $(cat "$textdir/veltrix.prom")"
    [[ -z $(find "$textdir" -name '.veltrix.prom.*') ]] || fail "a temporary file is left: $(ls -a "$textdir")"
}

start_sim --state "$work/state"
open_to_dialout
"$installer" add --model "$model" --port "$link" >/dev/null || fail "install"

# A healthy site; veltrix-ctl says whose rights it ran with.
mkdir "$work/says"
# shellcheck disable=SC2016 # the wrapper's own expansions, made when it runs
printf '#!/bin/sh\necho "veltrix-ctl as $(id -un):$(id -gn)" >&2\nexec "%s" "$@"\n' "$ctl" >"$work/says/veltrix-ctl"
chmod 755 "$work/says" "$work/says/veltrix-ctl"
PATH=$work/says:$PATH collect 2>"$work/says.err" || fail "the collector failed on a healthy modem: $(cat "$work/says.err")"
if ((as_root)); then
    [[ $(cat "$work/says.err") == "veltrix-ctl as nobody:dialout" ]] || fail "veltrix-ctl ran $(cat "$work/says.err")"
fi
published
scrape >"$work/healthy"
mapfile -t lines < <(expected_series)
expect_in "$work/healthy" "${lines[@]}" 'node_textfile_scrape_error 0' \
    "veltrix_line_layer3_up{line=\"1\",model=\"$escaped\",port=\"COM1\"} 1" \
    "veltrix_switch_type_info{code=\"4\",model=\"$escaped\",name=\"NI1: National ISDN 1\",port=\"COM1\"} 1"

# Line 1 taken down: released at layer 2, layer 3 not ready; the next scrape shows it.
start_sim --state "$work/state" --port-state '04 01 00 04 01'
open_to_dialout
collect || fail "the collector failed on a line down"
published
scrape >"$work/line-down"
mapfile -t lines < <(expected_series)
expect_in "$work/line-down" "${lines[@]}" \
    "veltrix_line_layer2_state{line=\"1\",model=\"$escaped\",port=\"COM1\"} 1" \
    "veltrix_line_layer3_up{line=\"1\",model=\"$escaped\",port=\"COM1\"} 0" \
    "veltrix_line_layer3_up{line=\"2\",model=\"$escaped\",port=\"COM1\"} 1"

# The port held by another program: told at once, the modem sent nothing.
start_sim --state "$work/state" --transcript "$work/transcript"
open_to_dialout
exec {held}<"$link"
flock -n "$held" || fail "cannot lock the port for the test"
sent=$(wc -c <"$work/transcript")
collect || fail "the collector failed on a port in use"
published
exec {held}<&-
scrape >"$work/in-use"
expect_in "$work/in-use" "veltrix_scrape_success{kind=\"port-in-use\",model=\"$escaped\",port=\"COM1\"} 0"
! grep -q '^veltrix_layer1_up' "$work/in-use" || fail "a port in use shows line states: $(cat "$work/in-use")"
[[ $(wc -c <"$work/transcript") == "$sent" ]] || fail "the modem was sent something while its port was held"

# A modem that does not answer.
start_sim --state "$work/state" --fault silent
open_to_dialout
collect || fail "the collector failed on a silent modem"
published
scrape >"$work/silent"
expect_in "$work/silent" "veltrix_scrape_success{kind=\"no-answer\",model=\"$escaped\",port=\"COM1\"} 0"

# veltrix-ctl that prints nothing (gone, or killed): the last file stays whole.
cp "$textdir/veltrix.prom" "$work/last.prom"
mkdir "$work/broken"
printf '#!/bin/sh\nexit 1\n' >"$work/broken/veltrix-ctl"
chmod 755 "$work/broken" "$work/broken/veltrix-ctl"
PATH=$work/broken:$PATH collect 2>"$work/broken.err" && fail "the collector succeeded without metrics"
cmp -s "$textdir/veltrix.prom" "$work/last.prom" || fail "the last file was not kept"
published

if ((failures == 0)); then
    # What an administrator's scrape shows, for the log.
    cat "$work/healthy" "$work/line-down" "$work/in-use" "$work/silent"
    echo "PASS: the exporter shows every line's state and every failure's kind"
fi
exit $((failures > 0))
