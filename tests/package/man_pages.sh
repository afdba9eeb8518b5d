#!/usr/bin/env bash
# man_pages.sh MANDIR BINDIR: every manual page renders without a warning from man or groff, is
# titled after its file and names the other pages in SEE ALSO; where its program is built, the
# options in the page's SYNOPSIS, OPTIONS and COMMANDS are those of the program's --help (short
# and long, both ways), and --help begins with "Usage: PROGRAM".
set -euo pipefail
source "$(dirname "$0")/../support/help_options.sh"
mandir=$1
bin=$2
bad=0
fail() { echo "FAIL: $*" >&2; bad=1; }

pages=("$mandir"/*.[1-8])
for page in "${pages[@]}"; do
    name=$(basename "$page")
    program=${name%.*}
    section=${name##*.}
    warnings=$( { LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >/dev/null; } 2>&1 || true)
    [[ -z $warnings ]] || fail "$name: man warns: $warnings"
    warnings=$(groff -ww -z -man -t "$page" 2>&1 || true)
    [[ -z $warnings ]] || fail "$name: groff warns: $warnings"
    title=$(sed -n 's/^\.TH \([^ ]*\) \([^ ]*\) .*/\1 \2/p' "$page")
    [[ $title == "${program^^} $section" ]] || fail "$name: titled '$title'"
    # One long line per paragraph, so that no option is cut by hyphenation.
    text=$(LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$page" 2>/dev/null | col -b)
    see_also=$(awk '/^[A-Z]/ { on = ($0 == "SEE ALSO"); next } on' <<<"$text")
    for other in "${pages[@]}"; do
        [[ $other == "$page" ]] && continue
        other=$(basename "$other")
        grep -qF -- "${other%.*}(${other##*.})" <<<"$see_also" || fail "$name: SEE ALSO lacks ${other%.*}(${other##*.})"
    done

    [[ -x $bin/$program ]] || continue
    help=$("$bin/$program" --help)
    [[ $(head -1 <<<"$help") == "Usage: $program"* ]] ||
        fail "$program --help begins '$(head -1 <<<"$help")', not 'Usage: $program'"
    page_options=$(awk '/^[A-Z]/ { on = ($0 ~ /^(SYNOPSIS|OPTIONS|COMMANDS)$/); next } on' <<<"$text" | option_words)
    help_options=$(option_words <<<"$help")
    while read -r option; do
        [[ -z $option ]] || fail "$name: $program --help lists $option, the page does not"
    done < <(comm -23 <(echo "$help_options") <(echo "$page_options"))
    while read -r option; do
        [[ -z $option ]] || fail "$name: the page lists $option, $program --help does not"
    done < <(comm -13 <(echo "$help_options") <(echo "$page_options"))
done
((bad == 0)) || exit 1
echo "PASS: ${#pages[@]} pages"
