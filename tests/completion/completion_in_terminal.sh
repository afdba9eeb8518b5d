#!/usr/bin/env bash
# completion_in_terminal.sh BINDIR FILE: a person presses Tab in an interactive bash (in a tmux
# terminal of its own) with bash-completion and FILE loaded: a model's name with blanks and a
# command substitution is put on the line quoted the way the word was begun, and never run.
set -euo pipefail
bin=$(cd "$1" && pwd)
file=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
loader=/usr/share/bash-completion/bash_completion
[[ -r $loader ]] || { echo "FAIL: no $loader (Debian package bash-completion, installed by scripts/deps.sh)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vx-completion.XXXXXX")
socket=vx-completion-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
export VELTRIX_REGISTRY=$work/system.reg
"$bin/veltrix-modem" add --model "Veltrix Server Modem" --port COM1 >/dev/null 2>&1
# shellcheck disable=SC2016 # a model's name that must never be run
"$bin/veltrix-modem" add --model 'Lab $(touch pwned) *' --port COM2 >/dev/null 2>&1
cat >"$work/bashrc" <<EOF
source $loader
source '$file'
PATH='$bin':\$PATH
PS1='> '
EOF
tmux -L "$socket" -f /dev/null new-session -d -s vx -x 120 -y 10 \
    "env -u HISTFILE bash --noprofile --rcfile '$work/bashrc' -i"

# The line the cursor is on.
line() {
    local y
    y=$(tmux -L "$socket" display-message -p -t vx '#{cursor_y}')
    tmux -L "$socket" capture-pane -p -t vx -S "$y" -E "$y" | sed 's/ *$//'
}

# await_line TEXT: waits (at most 10 s) for the cursor's line to read TEXT.
await_line() {
    local deadline=$((SECONDS + 10))
    while [[ $(line) != "$1" ]]; do
        ((SECONDS < deadline)) || { echo "FAIL: the line reads '$(line)', not '$1'"; exit 1; }
        sleep 0.05
    done
}

await_line '>'
while IFS='|' read -r typed completed; do
    tmux -L "$socket" send-keys -t vx -l "$typed"
    tmux -L "$socket" send-keys -t vx Tab
    await_line "> $completed"
    tmux -L "$socket" send-keys -t vx C-u
    await_line '>'
done <<'EOF'
veltrix-ctl --modem V|veltrix-ctl --modem Veltrix\ Server\ Modem
veltrix-ctl --modem "L|veltrix-ctl --modem "Lab \$(touch pwned) *"
veltrix-ctl --modem 'L|veltrix-ctl --modem 'Lab $(touch pwned) *'
veltrix-ctl --modem L|veltrix-ctl --modem Lab\ \$\(touch\ pwned\)\ \*
veltrix-ctl st|veltrix-ctl status
EOF
[[ ! -e pwned ]] || { echo "FAIL: a model's name was run as a command"; exit 1; }
echo "PASS"
