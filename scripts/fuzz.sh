#!/usr/bin/env bash
# fuzz.sh [TARGET...] [-- LIBFUZZER-OPTIONS...]: builds the libFuzzer targets with clang under
# ASan and UBSan in build-fuzz/ (installing clang first when it is missing) and runs each named
# target (default: all), starting from its seeds in fuzz/corpus/TARGET. The corpus each run grows
# stays in build-fuzz/corpus/TARGET; findings land in build-fuzz/findings/.
# Default options: -max_total_time=60 per target. Targets: see fuzz/README.md.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz

targets=()
while (($#)) && [[ $1 != -- ]]; do targets+=("$1"); shift; done
[[ ${1-} == -- ]] && shift
options=("$@")
((${#options[@]})) || options=(-max_total_time=60)
if ((${#targets[@]} == 0)); then
    for dir in "$top"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

"$top/scripts/deps.sh" clang libclang-rt-dev
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DVX_FUZZ=ON -DVX_SANITIZE=ON -DVX_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(($(nproc) < 6 ? $(nproc) : 6))" --target "${targets[@]/%/_fuzzer}"

mkdir -p "$build/findings"
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t"
    cp -rn "$top/fuzz/corpus/$t/." "$build/corpus/$t/"
    echo "fuzz: $t"
    (cd "$build/findings" && "$build/bin/${t}_fuzzer" "${options[@]}" "$build/corpus/$t")
done
