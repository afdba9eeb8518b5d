#!/usr/bin/env bash
# package_tests.sh ROOT: runs the package's own tests (debian/tests, autopkgtest's format) on the
# package unpacked at ROOT, as autopkgtest's null runner runs them on the installed package: from
# the top of the source tree, each with an AUTOPKGTEST_TMP and AUTOPKGTEST_ARTIFACTS of its own,
# failed by a nonzero exit status or by anything on standard error (unless it allows-stderr).
# The unpacked programs come first on PATH and the unpacked bash completions through
# XDG_DATA_DIRS. The installed way: autopkgtest PACKAGE.deb . -- null (on a machine to spare).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
root=$(cd "$1" && pwd)
control=$top/debian/tests/control
work=$(mktemp -d "${TMPDIR:-/tmp}/vx-package-tests.XXXXXX")
trap 'rm -rf "$work"' EXIT
bad=0
ran=0

# run_test NAME RESTRICTIONS DEPENDS
run_test() {
    local name=$1 restrictions=$2 depends=$3 allow_stderr=0 skippable=0 restriction dependency
    for restriction in ${restrictions//,/ }; do
        case $restriction in
            allow-stderr) allow_stderr=1 ;;
            skippable) skippable=1 ;;
            needs-root)
                (($(id -u) == 0)) || { echo "SKIP $name: needs root"; return; } ;;
            *) echo "FAIL $name: restriction $restriction is not run here"; bad=1; return ;;
        esac
    done
    for dependency in ${depends//,/ }; do
        [[ $dependency == @ ]] && continue
        dpkg-query -W -f='${Status}' "$dependency" 2>/dev/null | grep -q "install ok installed" ||
            { echo "FAIL $name: needs the package $dependency (scripts/deps.sh installs it)"; bad=1; return; }
    done
    local dir=$work/$name status=0
    mkdir -p "$dir/tmp" "$dir/artifacts"
    (cd "$top" && env PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$root/usr/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" \
        AUTOPKGTEST_TMP="$dir/tmp" AUTOPKGTEST_ARTIFACTS="$dir/artifacts" \
        "debian/tests/$name" </dev/null >"$dir/stdout" 2>"$dir/stderr") || status=$?
    ran=$((ran + 1))
    if ((skippable && status == 77)); then
        echo "SKIP $name: $(tail -1 "$dir/stdout")"
    elif ((status != 0)) || { ((!allow_stderr)) && [[ -s $dir/stderr ]]; }; then
        echo "FAIL $name (exit status $status):"
        cat "$dir/stdout" "$dir/stderr"
        bad=1
    else
        echo "PASS $name: $(tail -1 "$dir/stdout")"
    fi
}

# The stanzas of the control file: fields on lines of their own, continued by indented lines.
tests="" restrictions="" depends=""
flush() {
    local name
    if [[ -n $tests ]]; then
        for name in ${tests//,/ }; do run_test "$name" "$restrictions" "$depends"; done
    fi
    tests="" restrictions="" depends=""
}
field=""
while IFS= read -r line || [[ -n $line ]]; do
    if [[ -z ${line//[[:space:]]/} ]]; then
        flush
        field=""
        continue
    fi
    [[ $line == \#* ]] && continue
    if [[ $line =~ ^[[:space:]] ]]; then
        value=$line
    else
        field=${line%%:*}
        value=${line#*:}
    fi
    case ${field,,} in
        tests) tests+=" $value" ;;
        restrictions) restrictions+=" $value" ;;
        depends) depends+=" $value" ;;
        *) echo "FAIL: debian/tests/control: the field $field is not run here"; bad=1 ;;
    esac
done <"$control"
flush
((ran > 0)) || { echo "FAIL: no test in $control"; exit 1; }
((bad == 0)) || exit 1
