#!/usr/bin/env bash
# The README's play, the role and the line report against sites reached over real SSH, each in a
# network namespace of its own with its own sshd, hive and simulated adapter: a plain site, one
# whose model has no clock, one with two adapters (the play takes the one the panel preselects,
# the role the one its port names), one whose port another program holds, one
# whose adapter is unplugged while the play waits for its lines, and one nobody answers. Each
# site is reported as it is; a second run writes nothing.
#   fan_out_ssh.sh CMAKE BUILDDIR SOURCEDIR
# With SITES=N (and FORKS=F) it only times a first, a second and a --check run of the README's
# play at N plain sites, numbers typed with separators; the last two may only read.
set -u
source "$(dirname "$0")/ansible_fixture.sh"
source "$(dirname "$0")/ssh_sites.sh"
open_site "$1" "$2"
readme=$3/README.md
open_sites

# The README's play, as it stands there.
# shellcheck disable=SC2016 # the backquotes are the README's
sed -n '/^and a playbook, `isdn.yml`:$/,/^Then /{/^    /s/^    //p}' "$readme" >"$work/isdn.yml"
grep -q 'veltrix.isdn.veltrix_modem:' "$work/isdn.yml" || fail "no play found in the README"

# A second adapter in HOST's hive.
add_second_adapter() {
    add_modem "$1/second"
    VELTRIX_REGISTRY=$work/$1/system.reg veltrix-modem add --model "Veltrix Server Modem (simulated)" \
        --port "$link" >/dev/null
}

if [[ -n ${SITES:-} ]]; then
    hosts=()
    for i in $(seq "$SITES"); do
        add_ssh_site "s$i"
        echo "number1=\"030-555-$i\"" >"$work/s$i/vars"
        hosts+=("s$i")
    done
    write_ssh_inventory "${hosts[@]}"
    for run in first second check; do
        [[ $run == second ]] && for host in "${hosts[@]}"; do mark "$host"; done
        mode=()
        [[ $run == check ]] && mode=(--check)
        start=$(date +%s.%N)
        ssh_play "$work/isdn.yml" -f "${FORKS:-5}" "${mode[@]}" >/dev/null ||
            fail "the $run run failed"
        echo "sites=$SITES forks=${FORKS:-5} $run run: $(echo "$(date +%s.%N) - $start" | bc) s"
        [[ $run == first ]] || ! grep -q "changed=1" "$work/play.out" || fail "the $run run changed a site"
    done
    for host in "${hosts[@]}"; do expect_only_reads "$host" "the second and the check run"; done
    finish
fi

add_ssh_site plain
add_ssh_site clockless --no-clock
add_ssh_site twin
add_second_adapter twin
add_ssh_site held
add_ssh_site unplugged
for host in plain clockless twin held unplugged; do
    echo 'number1="+49 (30) 123-456"' >"$work/$host/vars"
done
echo "veltrix_port=$(readlink "$work/twin/link")" >>"$work/twin/vars"
write_ssh_inventory plain clockless twin held unplugged -- gone

hold_port held
# The adapter of "unplugged" goes once its write has taken the lines down.
(
    for _ in $(seq 2400); do
        grep -aq 'line "AT+IZ=0"' "$work/unplugged/transcript.log" 2>/dev/null && break
        sleep 0.05
    done
    sleep 0.3
    kill "$(cat "$work/unplugged/sim.pid")"
) &
watcher=$!

echo "=== the README's play"
ssh_play "$work/isdn.yml" && fail "ansible-playbook did not report the failed and unreachable hosts"
wait "$watcher"
recap() { grep -q "^$1 *: ok=$2 *changed=$3 .*unreachable=$4 *failed=$5 " "$work/play.out" || fail "recap of $1"; }
recap plain 3 1 0 0
recap clockless 3 1 0 0
recap twin 3 1 0 0
recap held 1 0 0 1
recap unplugged 1 0 0 1
recap gone 0 0 1 0
failure() { grep "^fatal: \[$1\]: FAILED! => " "$work/play.out"; }
failure held | grep -qF '"kind": "port-in-use"' || fail "held: $(failure held)"
failure unplugged | grep -qE '"kind": "(device-error|no-answer)"' || fail "unplugged: $(failure unplugged)"
grep -q '^\[WARNING\]: .* has no clock: clock=sync leaves it' "$work/play.out" ||
    fail "no warning for the model without a clock"
VELTRIX_REGISTRY=$work/clockless/system.reg veltrix-ctl show --no-clock | grep -qx '#1: *4930123456' ||
    fail "the model without a clock did not get its number"

echo "=== the README's play again: nothing to change"
mark plain
mark clockless
ssh_play "$work/isdn.yml" --limit plain,clockless || fail "the second run failed"
recap plain 3 0 0 0
recap clockless 3 0 0 0
expect_only_reads plain "the second run"
expect_only_reads clockless "the second run"

echo "=== the role"
cat >"$work/role.yml" <<'EOF'
- name: The adapters, brought into service
  hosts: sites
  gather_facts: false
  roles:
    - role: veltrix.isdn.adapter
      vars:
        veltrix_adapter_install: false
        veltrix_adapter_settings:
          port: "{{ veltrix_port | default(omit) }}"
          switch_type: NI1
          number1: "555 1234"
          spid1: "01555123400"
          spid2: "01555123500"
        veltrix_adapter_wait_timeout: 40
EOF
role_recap() { grep -q "^$1 *: ok=[0-9]* *changed=$2 .*failed=$3 " "$work/play.out" || fail "role's recap of $1"; }
ssh_play "$work/role.yml" --limit plain,clockless,twin,held && fail "the role did not fail on held"
for host in plain clockless twin; do role_recap "$host" 1 0; done
role_recap held 0 1
VELTRIX_REGISTRY=$work/twin/system.reg veltrix-ctl --port "$(readlink "$work/twin/link")" show --no-clock |
    grep -qx 'Switch type: *4 (NI1: National ISDN 1)' || fail "the role did not set the twin's adapter it names"
ssh_play "$work/role.yml" --limit plain,clockless,twin || fail "the role's second run failed"
for host in plain clockless twin; do role_recap "$host" 0 0; done

echo "=== the line report"
ip netns exec "$control" ansible-playbook -i "$work/inventory" veltrix.isdn.line_report \
    -e veltrix_report_dir="$work" >"$work/play.out" 2>&1 || fail "the report's play failed: $(cat "$work/play.out")"
csv=$work/line_report.csv md=$work/line_report.md
cat "$csv" "$md"
[[ $(wc -l <"$csv") == 7 ]] || fail "the CSV has not a header and six sites"
grep -qxF '"plain","ok","COM1","Veltrix Server Modem (simulated)","NI1: National ISDN 1","5551234","01555123400","5551235","01555123500","Active","Connection Establish","EPID received","Connection Establish","EPID received",""' "$csv" ||
    fail "plain's row"
grep -q '^"twin","ok",' "$csv" || fail "twin's row (by its port)"
grep -q '^"held","failed",.*"port-in-use: ' "$csv" || fail "held's row"
grep -q '^"unplugged","failed",' "$csv" || fail "unplugged's row"
grep -q '^"gone","unreachable",' "$csv" || fail "gone's row"
[[ $(grep -c '^| ' "$md") == 7 ]] || fail "the Markdown table has not a header and six sites"
grep -q '^| gone | unreachable | ' "$md" || fail "gone's Markdown row"
finish
