# shellcheck shell=bash
# shellcheck disable=SC2154 # work and sim are ansible_fixture.sh's
# ssh_sites.sh: sourced by the tests that reach sites over real SSH. Sourced after
# ansible_fixture.sh (open_site, add_modem).
#
# Every site is a network namespace of its own with its own sshd (Debian's), registry hive and
# simulated adapters; the control node is one more namespace, joined to the sites by a bridge
# inside it. Every address is inside these namespaces (10.77.0.0/24), none on the machine's own
# interfaces.
#
# open_sites: the control namespace and a key for root's login; exits 77 (skipped), saying why,
#   where namespaces cannot be made.
# add_ssh_site HOST [VELTRIX-SIM-OPTION...]: a site: namespace, address, sshd, hive and one
#   simulated adapter (add_modem); a second call of add_modem HOST adds a second adapter to it.
# write_ssh_inventory HOST... [-- UNREACHABLE...]: $work/inventory, group "sites", each host by
#   its address, with the variables of $work/HOST/vars (one "name=value" a line); an unreachable
#   host has an address nobody answers.
# ssh_play PLAYBOOK [OPTION...]: ansible-playbook in the control namespace on that inventory; the
#   output is in $work/play.out (and shown); returns its status.

readonly _SITE_NET=10.77.0
_ssh_sites=0

_ssh_cleanup() {
    local pid ns socket
    # Ansible's master connections outlive the play: each is ended through its own socket.
    for socket in "$work"/cp/*; do
        [[ -S $socket ]] && ssh -o ControlPath="$socket" -O exit site >/dev/null 2>&1
    done
    for pid in ${sshds:-}; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    for ns in ${namespaces:-}; do ip netns delete "$ns" 2>/dev/null; done
    _site_cleanup
}

open_sites() {
    sshds='' namespaces=''
    control=vx$$c
    if [[ $(id -u) != 0 ]] || ! ip netns add "$control" 2>"$work/netns.err"; then
        echo "SKIP: network namespaces cannot be made here (needs root and ip netns):" \
            "$(cat "$work/netns.err" 2>/dev/null)"
        exit 77
    fi
    namespaces=$control
    trap _ssh_cleanup EXIT
    ip -n "$control" link set lo up
    ip -n "$control" link add vxbr type bridge
    ip -n "$control" addr add "$_SITE_NET.1/24" dev vxbr
    ip -n "$control" link set vxbr up
    mkdir -p "$work/control" "$work/cp"
    # Connections of this run's own, never one another run left open to a site of the same
    # address.
    export ANSIBLE_SSH_CONTROL_PATH_DIR=$work/cp
    ssh-keygen -q -t ed25519 -N '' -f "$work/control/id"
}

add_ssh_site() {
    local host=$1 ns site
    shift
    _ssh_sites=$((_ssh_sites + 1))
    ns=vx$$s$_ssh_sites
    site=$work/$host
    add_modem "$host" "$@"
    echo "$sim" >"$site/sim.pid"
    ip netns add "$ns" && namespaces="$namespaces $ns"
    ip -n "$ns" link set lo up
    ip -n "$control" link add "vxh$_ssh_sites" type veth peer name eth0 netns "$ns"
    ip -n "$control" link set "vxh$_ssh_sites" master vxbr up
    ip -n "$ns" addr add "$_SITE_NET.$((10 + _ssh_sites))/24" dev eth0
    ip -n "$ns" link set eth0 up
    echo "$_SITE_NET.$((10 + _ssh_sites))" >"$site/address"
    mkdir -p "$site/tmp" "$site/lock"
    ssh-keygen -q -t ed25519 -N '' -f "$site/host_key"
    cat >"$site/sshd_config" <<EOF
ListenAddress $_SITE_NET.$((10 + _ssh_sites))
HostKey $site/host_key
PidFile $site/sshd.pid
AuthorizedKeysFile $work/control/id.pub
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
SetEnv VELTRIX_REGISTRY=$site/system.reg PATH=$work/usr/bin:/usr/bin:/bin
Subsystem sftp /usr/lib/openssh/sftp-server
EOF
    # sshd needs /run/sshd: a /run of the site's own, with the machine's lock folder in it, so
    # that a port held anywhere is held for the site too.
    # shellcheck disable=SC2016 # the site's shell expands $1
    ip netns exec "$ns" unshare --mount --propagation private bash -c '
        mount --bind /run/lock "$1/lock" && mount -t tmpfs -o mode=755 tmpfs /run &&
        mkdir -p /run/sshd /run/lock && mount --bind "$1/lock" /run/lock &&
        exec /usr/sbin/sshd -D -e -f "$1/sshd_config"' _ "$site" 2>"$site/sshd.log" &
    sshds="$sshds $!"
    for _ in $(seq 100); do
        ip netns exec "$control" bash -c "exec 3<>/dev/tcp/$(cat "$site/address")/22" 2>/dev/null &&
            return 0
        sleep 0.05
    done
    echo "the sshd of $host did not start:" >&2
    cat "$site/sshd.log" >&2
    exit 1
}

write_ssh_inventory() {
    local host unreachable=0
    {
        echo "[sites]"
        for host in "$@"; do
            if [[ $host == -- ]]; then
                unreachable=1
                continue
            fi
            if ((unreachable)); then
                echo "$host ansible_host=$_SITE_NET.250"
            else
                echo "$host ansible_host=$(cat "$work/$host/address") ansible_remote_tmp=$work/$host/tmp" \
                    "$(paste -sd' ' "$work/$host/vars" 2>/dev/null)"
            fi
        done
        echo "[sites:vars]"
        echo "ansible_user=root"
        echo "ansible_ssh_private_key_file=$work/control/id"
        echo "ansible_ssh_common_args='-o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o ConnectTimeout=3'"
        echo "ansible_python_interpreter=/usr/bin/python3"
    } >"$work/inventory"
}

ssh_play() {
    local playbook=$1
    shift
    ip netns exec "$control" ansible-playbook -i "$work/inventory" "$playbook" "$@" >"$work/play.out" 2>&1
    local status=$?
    cat "$work/play.out"
    return $status
}
