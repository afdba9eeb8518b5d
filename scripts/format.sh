#!/usr/bin/env bash
# format.sh [--check]: formats the C++ sources git tracks with the project's .clang-format; with
# --check it changes nothing and fails, naming them, when any file is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(git ls-files -z '*.cpp' '*.h')
if [[ ${1:-} == --check ]]; then
    exec clang-format --dry-run -Werror "${files[@]}"
fi
exec clang-format -i "${files[@]}"
