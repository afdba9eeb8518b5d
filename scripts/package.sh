#!/usr/bin/env bash
# package.sh [OUTDIR]: builds the Debian package from this tree the Debian way
# (dpkg-buildpackage -us -uc -b, without the tests), checks it with lintian and leaves the .deb
# in OUTDIR (default: build-deb/) with the web console's page (cockpit-veltrix). Prints both
# paths, the program package's last.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build-deb}" && cd "${1:-$top/build-deb}" && pwd)
"$top/scripts/deps.sh"

# dpkg-buildpackage writes beside the source folder: build a copy of the tree (what git
# tracks, and new files it does not ignore) in a scratch folder.
work=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
version=$(dpkg-parsechangelog -l "$top/debian/changelog" -S Version)
src=$work/veltrix-$version
mkdir "$src"
(cd "$top" && git ls-files -z --cached --others --exclude-standard --deduplicate |
    while IFS= read -r -d '' f; do [[ -e $f ]] && printf '%s\0' "$f"; done |
    xargs -0 cp --parents -t "$src")

jobs=$(nproc)
((jobs > 6)) && jobs=6
(cd "$src" && DEB_BUILD_OPTIONS="nocheck noautodbgsym" dpkg-buildpackage -us -uc -b -j"$jobs" >"$work/build.log" 2>&1) || {
    tail -40 "$work/build.log" >&2
    echo "package: dpkg-buildpackage failed" >&2
    exit 1
}
changes=$(ls "$work"/*.changes)
# No errors and no warnings; a warning that has to stay would be overridden, with its reason, in
# debian/veltrix.lintian-overrides.
lintian --fail-on error,warning --tag-display-limit 0 "$changes" >&2
rm -f "$out"/veltrix_*.deb "$out"/cockpit-veltrix_*.deb
cp "$work"/veltrix_*.deb "$work"/cockpit-veltrix_*.deb "$out"/
ls "$out"/cockpit-veltrix_*.deb "$out"/veltrix_*.deb
