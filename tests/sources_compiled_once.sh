#!/usr/bin/env bash
# sources_compiled_once.sh BUILDDIR: fails when a source file is compiled for more than one
# target; code that several targets need goes into one library they all link.
set -u
if hits=$(grep -o '"file": *"[^"]*"' "$1/compile_commands.json" | sort | uniq -d) && [[ -n $hits ]]; then
    echo "sources compiled more than once:"; echo "$hits"; exit 1
fi
