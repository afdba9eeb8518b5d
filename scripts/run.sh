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

source "$top/scripts/simulated_modem.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/veltrix.XXXXXX")
cleanup() {
    stop_simulated_modem
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
start_simulated_modem "$bin" "$work" --autobaud || exit 1
"$bin/veltrix-panel" "$@"
