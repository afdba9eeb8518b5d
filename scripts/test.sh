#!/usr/bin/env bash
# Checks the sources' format, builds everything and runs every test, builds the Debian package
# and runs it unpacked; then builds and runs the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and once more built with clang, whose warnings (errors here) are
# not all gcc's.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" clang clang-format
jobs=$(nproc)

# The sources in the project's one style, before anything is built.
"$top/scripts/format.sh" --check

"$top/scripts/build.sh" "$top/build"
ctest --test-dir "$top/build" --output-on-failure -j "$jobs" --timeout 30

# The Debian package, built and checked, then run unpacked.
"$top/tests/package/installed_package.sh"

"$top/scripts/build.sh" "$top/build-asan" -DVX_SANITIZE=ON -DVX_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs" --timeout 30

"$top/scripts/build.sh" "$top/build-clang" -DCMAKE_CXX_COMPILER=clang++ -DVX_BENCH=OFF
ctest --test-dir "$top/build-clang" --output-on-failure -j "$jobs" --timeout 30
