#!/usr/bin/env bash
# reproducible.sh DIR: builds the Debian packages of this tree once more (scripts/package.sh,
# without lintian) in another folder, deeper and with another name, under umask 077, and checks
# that every .deb in DIR, built before from the same tree, is bit for bit the same as its second
# build, as Debian's reproducible-builds checks do. On a difference diffoscope says where.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
first=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vx-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
elsewhere=$work/another/place/to/build/in
mkdir -p "$elsewhere"

(umask 077 && TMPDIR=$elsewhere "$top/scripts/package.sh" --no-lintian "$work/second") >"$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    echo "FAIL: the second build failed" >&2
    exit 1
}

compared=0
bad=0
for deb in "$first"/*.deb; do
    [[ -e $deb ]] || continue
    name=$(basename "$deb")
    compared=$((compared + 1))
    if [[ ! -f $work/second/$name ]]; then
        echo "FAIL: the second build made no $name" >&2
        bad=1
    elif ! cmp -s "$deb" "$work/second/$name"; then
        echo "FAIL: $name differs between the two builds:" >&2
        diffoscope --text - --no-progress --max-text-report-size 262144 "$deb" "$work/second/$name" >&2 || true
        bad=1
    fi
done
((compared > 0)) || { echo "FAIL: no package in $first" >&2; exit 1; }
((bad == 0)) || exit 1
echo "PASS: $compared package(s) the same, built again in $elsewhere with umask 077"
