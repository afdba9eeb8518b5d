#!/usr/bin/env bash
# test.sh [-j N]: checks the sources' format, builds everything and runs every test; builds the
# Debian package, checks it with lintian, runs it unpacked with its package tests, and builds it
# once more in another folder with another umask to prove the build reproducible; then builds and
# runs the tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and once more built
# with clang, whose warnings (errors here) are not all gcc's.
#
# N (or VELTRIX_JOBS; default: the processors) is the number of jobs of the builds and of ctest.
# It prints a line or two per step, every skipped test with its reason and the output of the
# tests that failed; the whole of every step's output is in build-logs/. Exit status 1 when
# anything failed, 2 for a wrong argument.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

jobs=${VELTRIX_JOBS:-$(nproc)}
while getopts j: option; do
    case $option in
        j) jobs=$OPTARG ;;
        *) echo "usage: scripts/test.sh [-j N]" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
(($# == 0)) || { echo "usage: scripts/test.sh [-j N]" >&2; exit 2; }
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "test.sh: the job count must be a number above 0, not '$jobs'" >&2; exit 2; }
export VELTRIX_JOBS=$jobs CMAKE_BUILD_PARALLEL_LEVEL=$jobs
# The time limit of a test that sets none of its own.
ctest_timeout=(--timeout 30)
# The sanitizers' settings; only the sanitized tree's programs read them.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1

"$top/scripts/deps.sh" clang clang-format diffoscope-minimal

logs=$top/build-logs
rm -rf "$logs"
mkdir -p "$logs"
failures=()
began=$SECONDS

# report NAME STATUS START [head]: says in a line how step NAME went (STATUS 0: passed, with
# the last line of its log where that begins with PASS) and how long it took; on a failure the
# last lines of its log follow, or the first ones.
report() {
    local name=$1 status=$2 start=$3 end=${4:-tail} last
    if ((status == 0)); then
        last=$(tail -1 "$logs/$name.log")
        [[ $last == PASS* ]] || last=""
        echo "$name: passed ($((SECONDS - start)) s)${last:+: $last}"
    else
        echo "$name: FAILED ($((SECONDS - start)) s; build-logs/$name.log, whose $end is:)"
        "$end" -40 "$logs/$name.log" | sed 's/^/    /'
        failures+=("$name")
        return 1
    fi
}

# step NAME COMMAND...: runs the command with its output in build-logs/NAME.log and reports it.
step() {
    local name=$1 start=$SECONDS status=0
    shift
    "$@" >"$logs/$name.log" 2>&1 || status=$?
    report "$name" "$status" "$start"
}

# background NAME COMMAND...: starts a step in the background, at a lower priority: it takes the
# processors that the tests running meanwhile, which mostly wait on terminals and timers, leave.
declare -A pids starts
background() {
    local name=$1
    shift
    starts[$name]=$SECONDS
    nice -n 10 "$@" >"$logs/$name.log" 2>&1 &
    pids[$name]=$!
}

# finish NAME [head]: waits for a step started in the background and reports it.
finish() {
    local status=0
    wait "${pids[$1]}" || status=$?
    report "$1" "$status" "${starts[$1]}" "${2:-tail}"
}

# build NAME DIR [CMAKE-OPTION...]: builds DIR, configured with the options.
build() {
    local name=$1
    shift
    step "$name.build" "$top/scripts/build.sh" "$@"
}

# tests NAME DIR: runs DIR's tests; the counts, every skip with its reason and every failing
# test's output.
tests() {
    local name=$1 dir=$2 start=$SECONDS
    ctest --test-dir "$dir" -j "$jobs" "${ctest_timeout[@]}" >"$logs/$name.ctest.log" 2>&1 || true
    awk -v tree="$name.tests" -f "$top/scripts/ctest_report.awk" "$logs/$name.ctest.log" \
        "$dir/Testing/Temporary/LastTest.log" || failures+=("$name.tests")
    echo "  ($((SECONDS - start)) s; build-logs/$name.ctest.log, ${dir#"$top/"}/Testing/Temporary/LastTest.log)"
}

# tree NAME DIR [CMAKE-OPTION...]: builds DIR and runs its tests.
tree() {
    build "$@" && tests "$1" "$2" || true
}

# The sources in the project's one style, before anything is built.
step format "$top/scripts/format.sh" --check || true

# The first tree and the package, built twice: the second build, in another folder under
# another umask, runs while the first tree's tests and the unpacked package's do.
built=0
build gcc "$top/build" && built=1
if step package "$top/scripts/package.sh" "$top/build-deb"; then
    background reproducible "$top/tests/package/reproducible.sh" "$top/build-deb"
fi
((built)) && tests gcc "$top/build"
if [[ -n ${pids[reproducible]:-} ]]; then
    step package.unpacked "$top/tests/package/installed_package.sh" "$top/build-deb"/veltrix_*.deb || true
    finish reproducible head || true
fi

# The sanitized tree, then the clang tree, built while the sanitized tree's tests run. The
# browser and Ansible tests run in the first tree only.
clang=(-DCMAKE_CXX_COMPILER=clang++ -DVX_BENCH=OFF -DVX_CONSOLE_TESTS=OFF)
if build asan "$top/build-asan" -DVX_SANITIZE=ON -DVX_BENCH=OFF -DVX_CONSOLE_TESTS=OFF; then
    background clang.build "$top/scripts/build.sh" "$top/build-clang" "${clang[@]}"
    tests asan "$top/build-asan"
    finish clang.build && tests clang "$top/build-clang"
else
    tree clang "$top/build-clang" "${clang[@]}"
fi

elapsed=$((SECONDS - began))
if ((${#failures[@]})); then
    echo "FAILED after $((elapsed / 60)) min $((elapsed % 60)) s: ${failures[*]}"
    exit 1
fi
echo "all passed in $((elapsed / 60)) min $((elapsed % 60)) s with $jobs jobs"
