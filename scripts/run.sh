#!/usr/bin/env bash
# Builds the utility and runs it in this terminal.
#
#   scripts/run.sh            against a simulated modem (veltrix-sim on a pseudo-terminal,
#                             installed in a private registry hive for this run)
#   scripts/run.sh --real     against the modems installed in the hive (see README.md)
#
# Further arguments go to veltrix-panel. Only the programs and the module are built, in build/;
# where build/ is someone else's (a root build, run as an ordinary user) it is used as it is
# when it is up to date, else the build goes to a folder of the user's own.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh"
targets=(veltrix-panel veltrix-sim veltrix-modem tavorin)

# Up to date: ninja, asked what it would do, has nothing to do.
up_to_date() {
    local plan
    plan=$(ninja -C "$1" -n "${targets[@]}" 2>/dev/null) && [[ $plan == *"no work to do"* ]]
}

build=$top/build
if [[ -w $build || (! -e $build && -w $top) ]]; then
    "$top/scripts/build.sh" "$build" "${targets[@]/#/--target=}"
elif ! up_to_date "$build"; then
    build=${XDG_CACHE_HOME:-$HOME/.cache}/veltrix/build
    echo "run: $top/build is not yours and not up to date; building in $build" >&2
    "$top/scripts/build.sh" "$build" "${targets[@]/#/--target=}" -DBUILD_TESTING=OFF
fi
bin=$build/bin

if [[ ${1:-} == --real ]]; then
    shift
    exec "$bin/veltrix-panel" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/veltrix.XXXXXX")
# Lock files are named after the link too: a name of its own for each run.
link=$work/ttyVX$$
"$bin/veltrix-sim" --link "$link" --autobaud --state "$work/modem.state" --transcript "$work/transcript.log" \
    </dev/null >"$work/sim.log" 2>&1 &
sim=$!
cleanup() {
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

for _ in $(seq 100); do [[ -e $link ]] && break; sleep 0.05; done
if [[ ! -e $link ]]; then
    echo "run: the simulator did not start:" >&2
    cat "$work/sim.log" >&2
    exit 1
fi

export VELTRIX_REGISTRY=$work/system.reg
"$bin/veltrix-modem" add --model "Veltrix Server Modem (simulated)" --port "$link" >/dev/null
"$bin/veltrix-panel" "$@"
