#!/usr/bin/env bash
# completion_test.sh BINDIR FILE: drives the bash completion functions of FILE as
# bash-completion calls them on a Tab, with the programs of BINDIR on PATH and a registry hive
# whose models have blanks, quotes, a backslash, a glob, a command substitution and (edited by
# hand) a control character in their names. Checks what is offered for options, commands and
# their values, that a model's name is never run or expanded, and that the options and commands
# offered are those of each program's --help.
set -uo pipefail
source "$(dirname "$0")/../support/help_options.sh"
bin=$(cd "$1" && pwd)
file=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
loader=/usr/share/bash-completion/bash_completion
[[ -r $loader ]] || { echo "FAIL: no $loader (Debian package bash-completion, installed by scripts/deps.sh)"; exit 1; }
# shellcheck source=/dev/null # both are given at run time
source "$loader"
# shellcheck source=/dev/null
source "$file"

work=$(mktemp -d "${TMPDIR:-/tmp}/vx-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export PATH=$bin:$PATH VELTRIX_REGISTRY=$work/system.reg
# shellcheck disable=SC2016 # a model's name that must never be run
models=("Veltrix Server Modem" 'Lab $(touch pwned) *' 'Back\slash "quoted"' 'Lit\x41')
veltrix-modem add --model "${models[0]}" --port COM1 >/dev/null 2>&1
veltrix-modem add --model "${models[1]}" --port "$work/link" >/dev/null 2>&1
veltrix-modem add --model "${models[2]}" --port COM3 >/dev/null 2>&1
printf '\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Class\\Modem\\0003]\n"Model"="Bell\007ringer"\n"AttachedTo"="COM4"\n' >>system.reg
# Names that hide from the reader or (edited by hand) would turn the line round, and a backslash
# and "x41" typed.
veltrix-modem add --model $'Zero\u200bwidth' --port COM4 >/dev/null 2>&1
veltrix-modem add --model "${models[3]}" --port COM4 >/dev/null 2>&1
for model in $'Evil\u202egpj.exe' $'Mark\u200fright' $'Bom\ufeffed'; do
    printf '\n[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Class\\Modem\\%04d]\n"Model"="%s"\n"AttachedTo"="COM4"\n' \
        $(($(grep -c '^\[' system.reg) - 1)) "$model" >>system.reg
done
ln -s /dev/null link
touch dumpfile
[[ $(veltrix-modem list | wc -l) == 9 ]] || { echo "FAIL: the hive was not made:"; veltrix-modem list; exit 1; }

bad=0
fail() { echo "FAIL: $*"; bad=1; }

# split LINE: the words of LINE in $words as bash splits them for completion: at blanks outside
# quotes, "=" a word of its own, the last one the word being typed (maybe empty).
split() {
    local line=$1 word="" quote="" c i
    words=()
    for ((i = 0; i < ${#line}; i++)); do
        c=${line:i:1}
        if [[ -n $quote ]]; then
            word+=$c
            [[ $c == "$quote" ]] && quote=""
            continue
        fi
        case $c in
            \" | \') quote=$c; word+=$c ;;
            \\) word+=$c${line:i+1:1}; ((i++)) ;;
            " " | =)
                [[ -n $word ]] && words+=("$word")
                [[ $c == = ]] && words+=("=")
                word="" ;;
            *) word+=$c ;;
        esac
    done
    words+=("$word")
}

# offered LINE: what a Tab at the end of LINE offers, one a line, sorted.
offered() {
    local line=$1 function
    local -a words
    split "$line"
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    function=$(complete -p "${words[0]}" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    "$function" "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
    ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort
}

# expect LINE [CANDIDATE...]: a Tab at the end of LINE offers exactly the candidates.
expect() {
    local line=$1 got want
    shift
    got=$(offered "$line")
    want=$( (($#)) && printf '%s\n' "$@" | sort)
    [[ $got == "$want" ]] || fail "'$line' offers [${got//$'\n'/, }], not [${want//$'\n'/, }]"
}

expect 'veltrix-panel -' --help --open --version -V -h
expect 'veltrix-panel --o' --open
expect 'veltrix-ctl ' clock debug dump metrics modems set show status test-call types
expect 'veltrix-ctl --json s' set show status
expect 'veltrix-ctl --modem ' 'Back\\slash\ \"quoted\"' 'Lab\ \$\(touch\ pwned\)\ \*' 'Lit\\x41' 'Veltrix\ Server\ Modem'
expect 'veltrix-ctl --modem V' 'Veltrix\ Server\ Modem'
# An escaped or a format character in a name: not offered, nor written to the terminal raw.
expect 'veltrix-ctl --modem E'
expect 'veltrix-ctl --modem Z'
expect 'veltrix-ctl --modem M'
expect 'veltrix-ctl --modem Bo'
expect 'veltrix-ctl --modem Li' 'Lit\\x41'
# shellcheck disable=SC2016 # a model's name that must never be run
expect 'veltrix-ctl --modem "La' 'Lab $(touch pwned) *'
expect "veltrix-ctl --modem 'Ba" 'Back\slash "quoted"'
expect 'veltrix-ctl --modem Back\\s' 'Back\\slash\ \"quoted\"'
expect 'veltrix-ctl --modem=Ve' 'Veltrix\ Server\ Modem'
expect 'veltrix-ctl --modem Bell'
expect 'veltrix-ctl --modem "Veltrix Server Modem" s' set show status
expect 'veltrix-ctl --modem Veltrix\ Server\ Modem s' set show status
expect 'veltrix-ctl --port COM' COM1 COM2 COM3 COM4
# The port's name is not the command.
expect 'veltrix-ctl --port COM1 s' set show status
expect 'veltrix-ctl --json --port COM1 --json s' set show status
expect "veltrix-ctl --port $work/li" "$work/link"
expect 'veltrix-ctl --port ./li' ./link
expect 'veltrix-ctl --port=COM3' COM3
expect 'veltrix-ctl set --switch-type N' NI1 NTI
# The types are veltrix-ctl's own list.
expect 'veltrix-ctl set --switch-type ' 1TR6 ATT Automatic DSS1 INS64 NI1 NTI VN3-VN4
expect 'veltrix-ctl set --point-to-point ' off on
expect 'veltrix-ctl set --number1 '
expect 'veltrix-ctl clock -' --set
expect 'veltrix-ctl dump -o -' -
expect 'veltrix-ctl dump -o d' dumpfile
expect 'veltrix-modem ' add detect list remove
expect 'veltrix-modem remove ' 0000 0001 0002 0003 0004 0005 0006 0007 0008
# remove takes one key.
expect 'veltrix-modem remove 0000 '
expect 'veltrix-modem add --port COM' COM1 COM2 COM3 COM4
expect 'veltrix-modem add -p COM1' COM1
expect 'veltrix-modem add --model '
expect 'veltrix-sim --speed ' 115200 19200 57600
expect 'veltrix-sim --fault nu' nul-inside nul=
expect 'veltrix-sim --link d' dumpfile
# Read back by the shell, each model offered without a quote is the model's name to the letter.
read_back=()
while IFS= read -r offer; do
    eval "read_back=($offer)"
    printf '%s\n' "${models[@]}" | grep -qxF -- "${read_back[0]}" && ((${#read_back[@]} == 1)) ||
        fail "the shell reads the offer $offer as [${read_back[*]}], no model's name"
done < <(offered 'veltrix-ctl --modem ')
[[ ! -e pwned ]] || fail "a model's name was run as a command"

# Every serial port veltrix-modem detect finds is offered for --port.
ports=$(offered 'veltrix-ctl --port ')
while IFS=$'\t' read -r name device; do
    [[ -n $device ]] || continue
    grep -qxF -- "$name" <<<"$ports" || fail "--port does not offer $name"
done < <(veltrix-modem detect 2>/dev/null)

# The options and commands offered are those of --help, both ways: a program's own options, then
# each command's.
for program in veltrix-panel veltrix-sim veltrix-ctl veltrix-modem; do
    help=$("$program" --help)
    commands=$(help_commands <<<"$help")
    if [[ -n $commands ]]; then
        got=$(offered "$program ")
        [[ $got == "$commands" ]] || fail "$program offers the commands [${got//$'\n'/, }], --help lists [${commands//$'\n'/, }]"
    fi
    got=$( {
        offered "$program -"
        for command in $commands; do offered "$program $command -"; done
    } | sort -u)
    want=$(option_words <<<"$help")
    [[ $got == "$want" ]] || fail "$program offers the options [${got//$'\n'/, }], --help lists [${want//$'\n'/, }]"
done

((bad == 0)) || exit 1
echo "PASS"
