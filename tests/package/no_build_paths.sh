#!/usr/bin/env bash
# no_build_paths.sh BUILD SOURCE: installs BUILD as a plain cmake --install does, into a scratch
# prefix, and fails for every installed file that names the build or the source tree (a
# source file's path in a call site, a compile folder in the debug information).
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/vx-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/usr" >/dev/null
count=$(find "$work/usr" -type f | wc -l)
((count > 0)) || { echo "FAIL: nothing installed"; exit 1; }
if grep -rlF -e "$build" -e "$source" "$work/usr" >"$work/named"; then
    echo "FAIL: build paths in: $(sed "s|^$work||" "$work/named" | tr '\n' ' ')"
    exit 1
fi
echo "PASS: $count installed files, none names $source or $build"
