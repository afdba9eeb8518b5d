#!/usr/bin/env bash
# shell_scripts.sh TOP: shellcheck on every shell script of the tree (the programs' scripts, the
# tests, the package's maintainer scripts and examples, the completion), with the tree's
# .shellcheckrc. A finding fails; so does a tree in which no script is found.
set -euo pipefail
top=$(cd "$1" && pwd)
command -v shellcheck >/dev/null || { echo "FAIL: no shellcheck (installed by scripts/deps.sh)"; exit 1; }

# A script is a *.sh file, or a file whose first line names sh or bash (a shebang, or
# the directive that names the shell); build trees and the browser tests' npm folder are not the tree's.
scripts=()
while IFS= read -r -d '' file; do
    first=$(head -n 1 "$file" 2>/dev/null | tr -d '\0') || true
    if [[ $file == *.sh || $first =~ ^#!.*[/\ ](ba)?sh([[:space:]]|$) || $first == "# shellcheck shell="* ]]; then
        scripts+=("$file")
    fi
done < <(find "$top" \( -name '.git' -o -name 'build*' -o -name node_modules -o -name '.cache' \) -prune \
              -o -type f -print0)
((${#scripts[@]} > 20)) || { echo "FAIL: found only ${#scripts[@]} shell scripts under $top"; exit 1; }

cd "$top"
if ! shellcheck --external-sources --format=gcc "${scripts[@]#"$top/"}"; then
    echo "FAIL: shellcheck's findings above"
    exit 1
fi
echo "PASS: ${#scripts[@]} shell scripts"
