#!/usr/bin/env bash
# layout_rules.sh TOP: fails when an include crosses a layer boundary, one message per file and
# forbidden edge.
#
# The layers, lowest first. A folder includes its own headers and those of the layers below it;
# never a higher layer's, nor a folder's beside it on its own layer. A folder inside another
# (platform/ui/afx in platform/ui) is a layer of its own. sim/ is the device, apart from the
# system: it takes only platform/sys, and none of the layers takes it. Nothing shipped takes
# tests/. The system's folders reach the operating system only through the platform layer.
set -u
top=$1
layers=(
    "platform/sys"
    "platform/ui"
    "platform/ui/afx platform/term"
    "res"
    "link"
    "config status"
    "diag"
    "session"
    "host tools"
)
system=(res link config status diag session)
status=0

folders=()
declare -A level
for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do
        folders+=("$folder")
        level[$folder]=$i
    done
done
folders+=(sim)

# The folders inside $1 that are layers of their own.
inner() {
    local folder
    for folder in "${folders[@]}"; do
        [[ $folder == "$1"/* ]] && echo "$folder"
    done
}

# The sources of folder $1, without its inner layers.
sources() {
    local prune=() sub
    for sub in $(inner "$1"); do prune+=(-path "$top/$sub" -prune -o); done
    find "$top/$1" "${prune[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) -print
}

# The includes in folder $1 of headers of folder $2 (not of $2's inner layers), as file:line:text.
includes() {
    local hits sub
    hits=$(sources "$1" | xargs -r grep -nE "#include +\"$2/" /dev/null) || return 0
    for sub in $(inner "$2"); do
        hits=$(grep -vE "#include +\"$sub/" <<<"$hits")
    done
    [[ -n $hits ]] && echo "${hits//$top\//}"
}

# Fails for every include in $1 of a header of $2.
forbid() {
    local hits
    hits=$(includes "$1" "$2")
    if [[ -n $hits ]]; then
        echo "$1 must not include $2 ($3):"
        echo "$hits"
        status=1
    fi
}

for from in "${folders[@]}"; do
    [[ -d $top/$from ]] || continue
    for to in "${folders[@]}"; do
        [[ $from == "$to" ]] && continue
        if [[ $from == sim || $to == sim ]]; then
            [[ $from == sim && $to == platform/sys ]] || forbid "$from" "$to" "the device stands apart"
        elif ((level[$to] > level[$from])); then
            forbid "$from" "$to" "a higher layer"
        elif ((level[$to] == level[$from])); then
            forbid "$from" "$to" "a folder beside it"
        fi
    done
    forbid "$from" tests "test code is never shipped"
done

posix='<(unistd|fcntl|termios|poll|dlfcn|dirent|pthread|signal)\.h>|<sys/|<curses\.h>|<ncurses'
for folder in "${system[@]}"; do
    [[ -d $top/$folder ]] || continue
    if hits=$(sources "$folder" | xargs -r grep -nE "#include +$posix" /dev/null) && [[ -n $hits ]]; then
        echo "$folder calls the operating system directly:"; echo "${hits//$top\//}"; status=1
    fi
done
exit $status
