#!/usr/bin/env bash
# installed_package.sh [DEB]: builds the Debian package (scripts/package.sh: dpkg-buildpackage and
# lintian), or takes the one given, unpacks it with dpkg -x into a scratch folder (nothing is
# installed on the machine) and proves the installed layout: the files where they belong, no
# build path in any of them, libraries found relative to each file, the unpacked veltrix-panel
# --open run in a tmux terminal against the unpacked veltrix-sim up to the modem selection
# dialog; then a play of the unpacked Ansible collection sets that modem, and the package's own
# tests (debian/tests) run on it.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/tests/e2e/panel_session.sh"
open_scratch
if (($#)); then
    deb=$(realpath "$1")
else
    deb=$("$top/scripts/package.sh" "$work/out" | tail -1)
fi
[[ -f $deb ]] || fail "no package built"
root=$work/root
bin=$root/usr/bin
dpkg -x "$deb" "$root"

# What the package holds: the programs, the private libraries, the manual pages, the bash
# completions, the documentation with its examples, the copyright, the Ansible collection where
# Ansible looks by default; never the machine's hive.
collection=/usr/share/ansible/collections/ansible_collections/veltrix/isdn
dpkg -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for path in /usr/bin/veltrix-panel /usr/bin/veltrix-sim /usr/bin/veltrix-modem /usr/bin/veltrix-ctl \
    /usr/lib/veltrix/tavorin.so /usr/lib/veltrix/libvx_sys.so /usr/lib/veltrix/libvx_ui.so \
    /usr/lib/veltrix/libvx_term.so /usr/share/man/man1/veltrix-panel.1.gz \
    /usr/share/man/man1/veltrix-sim.1.gz /usr/share/man/man8/veltrix-modem.8.gz /usr/share/man/man1/veltrix-ctl.1.gz \
    /usr/share/doc/veltrix/copyright /usr/share/doc/veltrix/README.md.gz \
    /usr/share/doc/veltrix/examples/99-veltrix.rules /usr/share/doc/veltrix/examples/veltrix-line-check \
    /usr/share/doc/veltrix/examples/veltrix-ctl.schema.json /usr/share/bash-completion/completions/veltrix; do
    grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
# Every file of the collection but its own tests and lint settings: modules, their shared code
# and documentation, the role, the playbooks and their templates.
while IFS= read -r -d '' file; do
    path=$collection/${file#"$top/ansible/"}
    grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done < <(find "$top/ansible" \( -name tests -o -name __pycache__ \) -prune -o -type f \
              ! -name CMakeLists.txt ! -name .yamllint -print0)
for program in veltrix-panel veltrix-ctl veltrix-sim veltrix-modem; do
    [[ $(readlink "$root/usr/share/bash-completion/completions/$program") == veltrix ]] ||
        fail "the completion of $program is not linked to the one file"
done
! grep -q '^/etc' "$work/contents" || fail "the package holds files in /etc: $(grep '^/etc' "$work/contents")"
! grep -qE '\.(h|a)$' "$work/contents" || fail "the package holds headers or archives"

"$top/tests/package/runpath_rules.sh" "$root" >/dev/null || fail "a library path is not relative"

# The web console's page is a package of its own, for this very version of the programs (a
# binary-only rebuild of the programs included, which an exact version would refuse).
version=$(dpkg-deb -f "$deb" Version)
page=$(dirname "$deb")/cockpit-veltrix_${version}_all.deb
[[ -f $page ]] || fail "no cockpit-veltrix package beside $deb"
[[ $(dpkg-deb -f "$page" Depends) == "veltrix (>= $version), veltrix (<< $version.1~), cockpit-bridge" ]] ||
    fail "cockpit-veltrix depends on: $(dpkg-deb -f "$page" Depends)"
! grep -q '^/usr/share/cockpit' "$work/contents" || fail "the program package holds the page"
dpkg -x "$page" "$work/page"
for file in "$top"/cockpit/*.{html,css,js,json}; do
    cmp -s "$file" "$work/page/usr/share/cockpit/veltrix/${file##*/}" || fail "the package's ${file##*/} is not the source's"
done
if grep -rlF -e "$top" -e /build "$root/usr/bin" "$root/usr/lib" >"$work/paths"; then
    fail "build paths in: $(cat "$work/paths")"
fi
[[ $("$bin/veltrix-panel" --version) == "veltrix-panel $(dpkg-deb -f "$deb" Version)" ]] ||
    fail "the version is not the package's: $("$bin/veltrix-panel" --version)"

# The unpacked programs, and nothing of the build tree: no library path from the environment.
unset LD_LIBRARY_PATH VELTRIX_MODULE
start_modem "$bin"
run_panel "$bin/veltrix-panel" --open
await "Select Veltrix Server Modem to configure:"
await "Veltrix Server Modem (simulated)"

# The running panel's module and libraries are the unpacked ones.
shell=$(tmux -L "$socket" display-message -p -t vx '#{pane_pid}')
panel=$(cat "/proc/$shell/task/$shell/children")
panel=${panel%% *}
for lib in tavorin.so libvx_sys.so libvx_ui.so libvx_term.so; do
    grep -qF "$root/usr/lib/veltrix/$lib" "/proc/$panel/maps" || fail "$lib not loaded from the package"
done
# Beyond stdin, stdout and stderr nothing of the panel's (its terminal above all) goes to a
# program it starts.
for fd in "/proc/$panel/fd/"*; do
    n=${fd##*/}
    ((n > 2)) || continue
    flags=$(awk '/^flags:/ {print $2}' "/proc/$panel/fdinfo/$n")
    (((8#$flags & 8#2000000) != 0)) || fail "descriptor $n ($(readlink "$fd")) is not close-on-exec"
done

keys Escape
await_status
[[ $(cat "$work/status") == 1 ]] || fail "veltrix-panel ended with status $(cat "$work/status") after Cancel"

# The collector for the node exporter is a package of its own too.
"$top/tests/package/collector_package.sh" "$(dirname "$deb")/prometheus-veltrix-collector_${version}_all.deb" ||
    fail "the collector's package"

# The package's collection and programs set the simulated modem in a play.
source "$top/tests/ansible/ansible_environment.sh"
use_ansible "$work" "$root/usr/share/ansible/collections"
printf '[sites]\nsite ansible_connection=local veltrix_registry=%s\n' "$VELTRIX_REGISTRY" >"$work/inventory"
PATH=$bin:$PATH ansible-playbook -c local -i "$work/inventory" "$top/tests/ansible/settings.yml" \
    -e expect_changed=true >"$work/play.out" 2>&1 || fail "the play: $(cat "$work/play.out")"
grep -q '^site *: ok=2 *changed=1 .*failed=0' "$work/play.out" || fail "the play's recap: $(cat "$work/play.out")"
stop_simulated_modem
sim=

"$top/tests/package/package_tests.sh" "$root" || fail "the package's own tests failed"
echo "PASS: $(basename "$deb"), $(wc -l <"$work/contents") entries"
