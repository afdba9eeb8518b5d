#!/usr/bin/env bash
# package.sh [--no-lintian] [OUTDIR]: builds the Debian packages, source and binary, from this
# tree the Debian way (dpkg-buildpackage -us -uc -F, without the tests), checks them with lintian
# (unless told not to) and leaves the .debs in OUTDIR (default: build-deb/): the programs and the
# web console's page (cockpit-veltrix). Prints both paths, the program package's last.
# VELTRIX_JOBS caps the build's jobs (default: the processors, at most 6).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
lintian=1
[[ ${1:-} == --no-lintian ]] && { lintian=0; shift; }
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

jobs=${VELTRIX_JOBS:-$(nproc)}
((jobs > 6)) && jobs=6
(cd "$src" && DEB_BUILD_OPTIONS="nocheck noautodbgsym" dpkg-buildpackage -us -uc -F -j"$jobs" >"$work/build.log" 2>&1) || {
    tail -40 "$work/build.log" >&2
    echo "package: dpkg-buildpackage failed" >&2
    exit 1
}
# No errors and no warnings; a warning that has to stay would be overridden, with its reason, in
# debian/veltrix.lintian-overrides. Lintian warns when run as root: root hands an ordinary user a
# copy of the results to check.
if ((lintian)); then
    check=$work/lintian
    mkdir -p "$check/home"
    find "$work" -maxdepth 1 -type f ! -name build.log -exec cp -t "$check" {} +
    as_user=()
    if (($(id -u) == 0)); then
        chmod 755 "$work"
        chmod -R a+rX "$check"
        chown nobody:nogroup "$check/home"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    # From the copy's folder: the user may not reach this tree's (a clone in root's home).
    (cd "$check" && "${as_user[@]}" env -i PATH="$PATH" HOME="$check/home" TMPDIR="$check/home" \
        lintian --fail-on error,warning --tag-display-limit 0 "$check"/*.changes >&2)
fi
rm -f "$out"/veltrix_*.deb "$out"/cockpit-veltrix_*.deb "$out"/prometheus-veltrix-collector_*.deb
cp "$work"/veltrix_*.deb "$work"/cockpit-veltrix_*.deb "$work"/prometheus-veltrix-collector_*.deb "$out"/
ls "$out"/cockpit-veltrix_*.deb "$out"/prometheus-veltrix-collector_*.deb "$out"/veltrix_*.deb
