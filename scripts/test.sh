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
# Each test's time limit.
ctest_timeout=(--timeout 300)
# The sanitizers' settings; only the sanitized tree's programs read them.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1

"$top/scripts/deps.sh" clang clang-format diffoscope-minimal

logs=$top/build-logs
rm -rf "$logs"
mkdir -p "$logs"
failures=()
began=$SECONDS

# step NAME COMMAND...: runs the command with its output in build-logs/NAME.log, then says in a
# line how it went and how long it took; on a failure the log's last lines follow.
step() {
    local name=$1 start=$SECONDS
    shift
    if "$@" >"$logs/$name.log" 2>&1; then
        echo "$name: passed ($((SECONDS - start)) s)"
    else
        echo "$name: FAILED ($((SECONDS - start)) s; build-logs/$name.log ends:)"
        tail -40 "$logs/$name.log" | sed 's/^/    /'
        failures+=("$name")
        return 1
    fi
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

# The first tree and the package; the package's second build runs in the background (at a lower
# priority) while the first tree's tests and the unpacked package's, which mostly wait on
# terminals and timers, run.
built=0
build gcc "$top/build" && built=1
if step package "$top/scripts/package.sh" "$top/build-deb"; then
    nice -n 10 "$top/tests/package/reproducible.sh" "$top/build-deb" >"$logs/reproducible.log" 2>&1 &
    second=$!
fi
((built)) && tests gcc "$top/build"
if [[ -n ${second:-} ]]; then
    step package.unpacked "$top/tests/package/installed_package.sh" "$top/build-deb"/veltrix_*.deb || true
    start=$SECONDS
    if wait "$second"; then
        echo "reproducible: passed (waited $((SECONDS - start)) s for it; $(tail -1 "$logs/reproducible.log"))"
    else
        echo "reproducible: FAILED (build-logs/reproducible.log begins:)"
        head -60 "$logs/reproducible.log" | sed 's/^/    /'
        failures+=(reproducible)
    fi
fi

# The browser and Ansible tests run in the first tree only.
tree asan "$top/build-asan" -DVX_SANITIZE=ON -DVX_BENCH=OFF -DVX_CONSOLE_TESTS=OFF
tree clang "$top/build-clang" -DCMAKE_CXX_COMPILER=clang++ -DVX_BENCH=OFF -DVX_CONSOLE_TESTS=OFF

elapsed=$((SECONDS - began))
if ((${#failures[@]})); then
    echo "FAILED after $((elapsed / 60)) min $((elapsed % 60)) s: ${failures[*]}"
    exit 1
fi
echo "all passed in $((elapsed / 60)) min $((elapsed % 60)) s with $jobs jobs"
