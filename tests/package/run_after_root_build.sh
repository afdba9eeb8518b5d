#!/usr/bin/env bash
# run_after_root_build.sh: an ordinary user runs scripts/run.sh --real in a tree root built: the
# up-to-date build/ is used as it is, with nothing configured or built again. Run as root; the
# user's part is taken by nobody. Exit 77 (skipped) when not root, or when nobody cannot reach
# the tree.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
(($(id -u) == 0)) || { echo "SKIP: needs root to take an ordinary user's part"; exit 77; }
# A clone in root's own home (mode 700) is out of every other user's reach.
setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$top/scripts/run.sh" ||
    { echo "SKIP: nobody cannot reach $top (a private folder above it)"; exit 77; }
home=$(mktemp -d "${TMPDIR:-/tmp}/vx-user.XXXXXX")
trap 'rm -rf "$home"' EXIT
chown nobody "$home"
chmod 755 "$home"

# A folder the user could build in is none: a build that is not up to date fails at once.
out=$(setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH="$PATH" HOME="$home" XDG_CACHE_HOME=/nonexistent "$top/scripts/run.sh" --real --version 2>&1) || {
    echo "FAIL: scripts/run.sh --real as nobody:" >&2
    echo "$out" >&2
    exit 1
}
[[ $(tail -1 <<<"$out") == "veltrix-panel "* ]] || { echo "FAIL: $out" >&2; exit 1; }
[[ -z $(find "$home" -mindepth 1) ]] || { echo "FAIL: files made in the user's home" >&2; exit 1; }
echo "PASS"
