#!/usr/bin/env bash
# bench/run.sh [--quick]: every benchmark in one run, printed as the table of bench/README.md.
#
# Installs what the run needs with apt-get when it is missing (the peers: chat from ppp, dialog,
# minicom; tmux, Google Benchmark, python3), builds build/ with the benchmarks, then runs the
# link and enumeration benchmarks (Google Benchmark, JSON kept in the output folder) and the
# session benchmark (veltrix-panel in a tmux terminal against veltrix-sim), and prints the
# machine and the table, every verdict in it worked out from the figures. --quick: short runs, to see that everything works (a few seconds
# per figure; the figures are rough).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
quick=false
[[ ${1:-} == --quick ]] && quick=true

# The project's packages, and the two peers its list lacks.
"$top/scripts/deps.sh" dialog minicom >&2

build=$top/build
[[ -f $build/CMakeCache.txt ]] || cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake -S "$top" -B "$build" -DVX_BENCH=ON >/dev/null
cmake --build "$build" -j 4 --target link_bench enumeration_bench veltrix-panel veltrix-sim veltrix-modem \
    veltrix-ctl tavorin >&2

out=$(mktemp -d "${TMPDIR:-/tmp}/vx-bench-out.XXXXXX")
if $quick; then
    gb=(--benchmark_min_time=0.05 --benchmark_repetitions=1)
    seconds=2
else
    gb=(--benchmark_enable_random_interleaving=true)
    seconds=20
fi
echo "bench: link" >&2
"$build/bin/link_bench" "${gb[@]}" --benchmark_out="$out/link.json" --benchmark_out_format=json >&2
echo "bench: enumeration" >&2
"$build/bin/enumeration_bench" "${gb[@]}" --benchmark_out="$out/enumeration.json" --benchmark_out_format=json >&2
echo "bench: session (${seconds} s per idle figure)" >&2
python3 "$top/bench/session_bench.py" "$build/bin" --seconds "$seconds" >"$out/session.json"

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')
echo "Machine: $cpu, $(nproc) CPUs, $(awk '/^MemTotal/ {printf "%.0f GB", $2 / 1048576}' /proc/meminfo) RAM;" \
    "$(uname -sr); load average $(cut -d' ' -f1-3 /proc/loadavg); $(date -u '+%Y-%m-%d %H:%M UTC')"
echo
python3 "$top/bench/table.py" "$out/link.json" "$out/enumeration.json" "$out/session.json"
echo
echo "(raw results in $out)"
