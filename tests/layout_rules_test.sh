#!/usr/bin/env bash
# layout_rules_test.sh: plants one include at a time in an otherwise empty tree and checks that
# layout_rules.sh refuses the forbidden ones, naming the edge and the file, and lets the allowed
# ones pass: a case for every kind of edge and for each pair of folders beside each other.
set -u
rules=$(dirname "$0")/layout_rules.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# plant FROM INCLUDE: a tree holding one source in FROM that includes INCLUDE.
plant() {
    rm -rf "${tree:?}"/*
    mkdir -p "$tree/$1"
    printf '#include %s\n' "$2" >"$tree/$1/planted.cpp"
}

# allowed FROM TO: FROM may include a header of TO.
allowed() {
    plant "$1" "\"$2/header.h\""
    if ! out=$("$rules" "$tree"); then
        echo "FAIL: $1 including $2 was refused:"; echo "$out"; failures=$((failures + 1))
    fi
}

# refused FROM INCLUDE MESSAGE: FROM including INCLUDE fails with MESSAGE.
refused() {
    plant "$1" "$2"
    if out=$("$rules" "$tree"); then
        echo "FAIL: $1 including $2 passed"; failures=$((failures + 1))
    elif ! grep -qF "$3" <<<"$out" || ! grep -qF "$1/planted.cpp:1:" <<<"$out"; then
        echo "FAIL: $1 including $2 was refused without \"$3\" and the file:"; echo "$out"
        failures=$((failures + 1))
    fi
}

# forbidden FROM TO: FROM must not include a header of TO.
forbidden() { refused "$1" "\"$2/header.h\"" "$1 must not include $2"; }

allowed platform/ui platform/sys
allowed platform/ui/afx platform/ui/afx
allowed config config
allowed platform/ui/afx platform/ui
allowed platform/term platform/ui
allowed res platform/ui
allowed link res
allowed link platform/ui/afx
allowed config link
allowed status link
allowed diag config
allowed diag status
allowed session diag
allowed host platform/term
allowed tools session
allowed sim platform/sys

forbidden platform/sys platform/ui
forbidden platform/ui platform/ui/afx
forbidden platform/ui platform/term
forbidden platform/ui/afx platform/term
forbidden platform/term platform/ui/afx
forbidden platform/sys res
forbidden platform/term session
forbidden res link
forbidden res config
forbidden res status
forbidden link config
forbidden link status
forbidden config status
forbidden status config
forbidden config diag
forbidden status diag
forbidden diag session
forbidden session host
forbidden session tools
forbidden host tools
forbidden tools host
forbidden link sim
forbidden tools sim
forbidden platform/sys sim
forbidden sim link
forbidden sim platform/ui
forbidden session tests
forbidden sim tests
refused config '<termios.h>' "config calls the operating system directly"
refused session '<sys/ioctl.h>' "session calls the operating system directly"

if ((failures > 0)); then
    echo "$failures case(s) failed"; exit 1
fi
