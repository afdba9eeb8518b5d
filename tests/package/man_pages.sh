#!/usr/bin/env bash
# man_pages.sh MANDIR BINDIR: every manual page renders without a warning from man or groff, is
# titled after its file, and names every option its program's --help lists.
set -euo pipefail
mandir=$1
bin=$2
bad=0
fail() { echo "FAIL: $*" >&2; bad=1; }

for page in "$mandir"/*.[1-8]; do
    name=$(basename "$page")
    program=${name%.*}
    section=${name##*.}
    warnings=$( { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >/dev/null; } 2>&1 || true)
    [[ -z $warnings ]] || fail "$name: man warns: $warnings"
    warnings=$(groff -ww -z -man -t "$page" 2>&1 || true)
    [[ -z $warnings ]] || fail "$name: groff warns: $warnings"
    title=$(sed -n 's/^\.TH \([^ ]*\) \([^ ]*\) .*/\1 \2/p' "$page")
    [[ $title == "${program^^} $section" ]] || fail "$name: titled '$title'"
    [[ -x $bin/$program ]] || continue
    # One long line per paragraph, so that no option is cut by hyphenation.
    text=$(MANWIDTH=1000 man -l "$page" 2>/dev/null | col -b)
    while read -r option; do
        grep -qF -- "$option" <<<"$text" || fail "$name: $program --help lists $option, the page does not"
    done < <("$bin/$program" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
done
((bad == 0)) || exit 1
echo "PASS"
