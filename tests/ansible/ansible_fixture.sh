# shellcheck shell=bash
# ansible_fixture.sh: sourced by the tests of the Ansible collection veltrix.isdn.
#
# open_site CMAKE BUILDDIR: a scratch folder ($work) with the build installed in it as a package
#   installs it (cmake --install, prefix $work/usr): its programs first on PATH, its collection
#   the only one Ansible sees (use_ansible). Whatever is started is ended on every way out.
# add_modem HOST [VELTRIX-SIM-OPTION...]: a simulated modem on a pseudo-terminal for the
#   inventory host HOST, installed in a registry hive of that host's own, $work/HOST/system.reg
#   (scripts/simulated_modem.sh); its link is $work/HOST/link, its transcript
#   $work/HOST/transcript.log. The environment of the call reaches the simulator (TZ=...).
# hold_port HOST: another program holds HOST's port (flock on it) until the end. The test's own
#   shell never opens the terminal: as the leader of a session it would make it its own, and
#   its end a hangup.
# write_inventory HOST...: $work/inventory, every host local with its own hive (veltrix_registry).
# play PLAYBOOK [OPTION...]: ansible-playbook -c local on the inventory; its output is shown and
#   kept in $work/play.out; returns its status.
# mark HOST, commands_since_mark HOST: the command lines HOST's modem got since the mark, without
#   the space that ends a memory display ahead of the next line.
# expect_only_reads HOST WHAT: fails unless every command line since the mark only reads.
# fail TEXT: reports and counts a failure; finish: exits 1 after any.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/simulated_modem.sh"
source "$(dirname "${BASH_SOURCE[0]}")/ansible_environment.sh"
plays=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

_site_cleanup() {
    for p in ${sims:-}; do
        kill "$p" 2>/dev/null && wait "$p" 2>/dev/null
    done
    rm -rf "$work"
}

open_site() {
    local cmake=$1 build=$2
    work=$(mktemp -d "${TMPDIR:-/tmp}/vx-ansible.XXXXXX")
    sims=
    failures=0
    trap _site_cleanup EXIT
    trap 'exit 130' INT TERM
    "$cmake" --install "$build" --prefix "$work/usr" >"$work/install.log" ||
        { cat "$work/install.log" >&2; exit 1; }
    export PATH=$work/usr/bin:$PATH
    use_ansible "$work" "$work/usr/share/ansible/collections"
}

add_modem() {
    local host=$1
    shift
    mkdir -p "$work/$host"
    start_simulated_modem "$work/usr/bin" "$work/$host" "$@" || exit 1
    sims="$sims $sim"
    ln -s "$link" "$work/$host/link"
}

hold_port() {
    rm -f "$work/$1/held"
    # shellcheck disable=SC2093 # the holder is the sleep, with the port open
    (exec {port}<"$work/$1/link" && flock -n "$port" && touch "$work/$1/held" && exec sleep 3600) &
    sims="$sims $!"
    for _ in $(seq 100); do [[ -e $work/$1/held ]] && return 0; sleep 0.05; done
    fail "cannot hold the port of $1"
}

write_inventory() {
    local host
    {
        echo "[sites]"
        for host in "$@"; do
            echo "$host ansible_connection=local veltrix_registry=$work/$host/system.reg"
        done
    } >"$work/inventory"
}

play() {
    local playbook=$1
    shift
    ansible-playbook -c local -i "$work/inventory" "$plays/$playbook" "$@" >"$work/play.out" 2>&1
    local status=$?
    cat "$work/play.out"
    return $status
}

mark() { grep -ac ' line ' "$work/$1/transcript.log" >"$work/$1/mark"; }

commands_since_mark() {
    grep -a ' line ' "$work/$1/transcript.log" | tail -n +$(($(cat "$work/$1/mark") + 1)) |
        sed 's/^[0-9]* line " \{0,1\}\(.*\)"$/\1/'
}

# The session's start and end, the settings, flags, clock, identity and port state queries, and
# the continuation CRs of memory displays.
readonly READ_COMMAND='^(ATE0Q0V1|ATE1|AT\+ISW\?|AT\+I[HNDM]\?|AT&V|AT![0-9A-F]{4}(B[01])?|ATI[0-9]+)?$'

expect_only_reads() {
    local writes
    writes=$(commands_since_mark "$1" | grep -avE "$READ_COMMAND")
    [[ -z $writes ]] || fail "$2: the modem of $1 got more than reads: ${writes//$'\n'/ }"
}

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

finish() { exit $((failures > 0)); }
