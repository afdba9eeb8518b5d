#!/usr/bin/env bash
# build.sh DIR [--target=T]... [cmake options...]: configures DIR when it is new or options are
# given, then builds it: everything, or only the targets named.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
targets=()
while [[ ${1:-} == --target=* ]]; do
    targets+=(--target "${1#--target=}")
    shift
done
if [[ ! -f $dir/build.ninja || $# -gt 0 ]]; then
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
cmake --build "$dir" "${targets[@]}"
