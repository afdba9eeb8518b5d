#!/usr/bin/env bash
# The collection's play against one simulated modem, as a site runs it: a first run changes the
# modem, a second changes nothing and writes nothing, check mode only reads and diff mode shows
# before and after; the facts equal veltrix-ctl show, and every refusal fails with veltrix-ctl's
# message and status without writing.
#   modem_play.sh CMAKE BUILDDIR
set -u
source "$(dirname "$0")/ansible_fixture.sh"
open_site "$1" "$2"

# The modem's clock runs nine hours ahead of the host's: the first run sets it.
TZ=UTC-9 add_modem site
# A second modem whose port another program holds.
add_modem held
hold_port held
write_inventory site

echo "=== first run: changes, and waits for the lines"
mark site
play settings.yml -e expect_changed=true -e wait=true --diff || fail "the first run failed"
grep -q '^site *: ok=2 *changed=1 .*failed=0' "$work/play.out" || fail "first run's recap"
for line in '-    "clock_in_step": false,' '+    "clock_in_step": true,' '-    "link_diagnostics": false,' \
    '+    "link_diagnostics": true,'; do
    grep -qxF -- "$line" "$work/play.out" || fail "the first run's diff lacks: $line"
done
sent=$(commands_since_mark site)
for command in AT+ISW=128 AT\&Z4=4930123456 AT\&Z5= AT\&Z6=4930123457 AT\&Z7= AT\&W AT+IZ=0 ATE1\&W \
    AT\&T9 AT+IN=; do
    grep -qx -- "$command.*" <<<"$sent" || fail "the first run did not send $command"
done

grep -qxF -- "--- before: $(hostname): Veltrix Server Modem (simulated) on COM1" \
    "$work/play.out" || fail "the diff does not name the host, the modem and its port"

echo "=== second runs: unchanged, the number typed in other ways; then reads and refusals"
mark site
for number in 4930123456 '+49 (30) 123-456' '49.30.12.34.56'; do
    play settings.yml -e expect_changed=false -e wait=true -e "number1='$number'" ||
        fail "the second run with $number failed"
    grep -q '^site *: ok=2 *changed=0 .*failed=0' "$work/play.out" || fail "second run's recap with $number"
done
expect_only_reads site "the second runs"
# The first run waited for the lines that its AT+IZ=0 took down: they are up for the reading.
play reads.yml -e held_port="$work/held/link" || fail "the reading run failed"
grep -q '^site *: ok=7 *changed=0 .*failed=0 .*ignored=1' "$work/play.out" || fail "reading run's recap"
expect_only_reads site "the facts and the refusals"

echo "=== check mode with diff"
mark site
play check.yml --check --diff || fail "the run in check mode failed"
expect_only_reads site "check mode"
grep -q '^site *: ok=2 *changed=1 .*failed=0' "$work/play.out" || fail "check mode's recap"
for line in '-    "number1": "4930123456",' '+    "number1": "5550100",' '-    "spid1": "",' \
    '+    "spid1": "01555010000",' '-    "switch_type": "DSS1: Euro-ISDN"' \
    '+    "switch_type": "NI1: National ISDN 1"'; do
    grep -qxF -- "$line" "$work/play.out" || fail "the diff lacks: $line"
done
VELTRIX_REGISTRY=$work/site/system.reg veltrix-ctl show | grep -qx 'Switch type: *128 (DSS1: Euro-ISDN)' ||
    fail "check mode changed the modem"
finish
