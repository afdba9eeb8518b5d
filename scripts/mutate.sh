#!/usr/bin/env bash
# mutate.sh [--build DIR] [--jobs N] [--only ID] MUTANTS...: runs hand-made mutants, one at a time.
#
# A mutants file holds one mutant a line, its fields apart by tabs:
#   ID  FILE  FROM  TO  TARGETS  CTEST-REGEX
# FILE is relative to the tree; FROM must occur in it exactly once and is replaced by TO (both
# literal; "@TAB@" and "@NL@" stand for a tab and a line end). TARGETS (comma-separated) are built in
# DIR (build/ by default), then the ctest cases that CTEST-REGEX selects run, stopping at the
# first failure. Lines that are empty or start with # are skipped.
#
# Each mutant's verdict goes to standard output as "ID VERDICT FILE": killed (a case failed or
# ran past its bound), survived, uncompiled (the mutant does not build), or unapplied (FROM is
# missing or ambiguous). The file is put back after every mutant, on an interrupt too, and built
# again at the end, so that DIR ends as the tree is.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
jobs=4
only=
while [[ ${1:-} == --* ]]; do
    case $1 in
        --build) build=$(realpath "$2"); shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --only) only=$2; shift 2 ;;
        *) echo "mutate.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[[ $# -gt 0 ]] || { sed -n '2,15s/^# \{0,1\}//p' "$0" >&2; exit 2; }

saved=$(mktemp -d)
mutated=
restore() {
    # A plain copy gives the file a new time, so the next build compiles it again.
    if [[ -n $mutated ]]; then cp "$saved/original" "$top/$mutated"; mutated=; fi
}
trap 'restore; rm -rf "$saved"' EXIT
trap 'exit 130' INT TERM

# Replaces the one occurrence of $2 by $3 in file $1; status 1 when it is not there once.
replace_once() {
    FROM=$2 TO=$3 perl -0777 -e '
        my $text = <STDIN>; my ($from, $to) = ($ENV{FROM}, $ENV{TO});
        for ($from, $to) { s/\@TAB\@/\t/g; s/\@NL\@/\n/g; }
        my $count = () = $text =~ /\Q$from\E/g;
        if ($count != 1) { print $text; exit 1; }
        $text =~ s/\Q$from\E/$to/;
        print $text;' <"$1" >"$saved/mutant" || return 1
    cp "$saved/mutant" "$1"
}

built_targets=()
for list in "$@"; do
    # Tabs become unit separators: read would merge two tabs around an empty TO.
    while IFS=$'\x1f' read -r id file from to targets regex; do
        [[ -z $id || $id == \#* ]] && continue
        [[ -n $only && $id != "$only" ]] && continue
        cp "$top/$file" "$saved/original"
        mutated=$file
        if ! replace_once "$top/$file" "$from" "$to"; then
            restore
            echo "$id unapplied $file"
            continue
        fi
        IFS=, read -ra names <<<"$targets"
        built_targets+=("${names[@]}")
        args=()
        for name in "${names[@]}"; do args+=(--target "$name"); done
        if ! nice -n 10 cmake --build "$build" -j "$jobs" "${args[@]}" >"$saved/build.log" 2>&1; then
            verdict=uncompiled
        elif nice -n 10 ctest --test-dir "$build" -j "$jobs" -R "$regex" --timeout 60 \
            --stop-on-failure --no-tests=error >"$saved/test.log" 2>&1; then
            verdict=survived
        else
            verdict=killed
        fi
        restore
        echo "$id $verdict $file"
    done < <(tr '\t' '\037' <"$list")
done
if [[ ${#built_targets[@]} -gt 0 ]]; then
    args=()
    for name in $(printf '%s\n' "${built_targets[@]}" | sort -u); do args+=(--target "$name"); done
    nice -n 10 cmake --build "$build" -j "$jobs" "${args[@]}" >/dev/null
fi
