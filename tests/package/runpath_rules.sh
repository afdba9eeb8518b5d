#!/usr/bin/env bash
# runpath_rules.sh DIR...: every ELF file under the DIRs finds its libraries relative to itself
# only. An absolute folder in a RUNPATH is searched before the system's own libraries, the C
# runtime included; whoever can create that folder later has code run by whoever runs the file.
set -euo pipefail
checked=0
bad=0
while IFS= read -r -d '' file; do
    [[ $(head -c 4 "$file" | od -An -c | tr -d ' ') == 177ELF ]] || continue
    checked=$((checked + 1))
    while IFS= read -r path; do
        IFS=: read -ra entries <<<"$path"
        for entry in "${entries[@]}"; do
            # shellcheck disable=SC2016 # $ORIGIN is the loader's, not the shell's
            if [[ $entry != '$ORIGIN' && $entry != '$ORIGIN/'* ]]; then
                echo "FAIL: $file searches $entry for libraries" >&2
                bad=1
            fi
        done
    done < <(readelf -d "$file" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]$/\2/p')
done < <(find "$@" -type f -print0)
((checked > 0)) || { echo "FAIL: no ELF file under $*" >&2; exit 1; }
((bad == 0)) || exit 1
echo "PASS: $checked files, every library path relative to the file"
