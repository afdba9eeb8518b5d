#!/usr/bin/env bash
# shipped_code_is_test_free.sh BUILDDIR: fails when a program or library that ships defines a
# symbol of the test support libraries (the virtual clock, the in-process serial devices and
# modem, the scripted user) or of GoogleTest.
set -u
build=$1
shipped=("$build"/bin/veltrix-* "$build"/lib/veltrix/*.so)
support=("$build"/lib/libvx_sys_testing.a "$build"/lib/libvx_ui_testing.a "$build"/lib/libvx_sim.a)
for file in "${shipped[@]}" "${support[@]}"; do
    [[ -f $file ]] || { echo "missing: $file"; exit 1; }
done

# The symbols a file defines, mangled; with "global", only its own global ones (weak ones, such
# as inline functions and templates, are everyone's).
defined() {
    nm --defined-only --format=posix "$2" 2>/dev/null |
        awk -v global="$1" 'NF >= 2 && (global != "global" || $2 ~ /^[TDBR]$/) { print $1 }' | sort -u
}

support_symbols=$(for lib in "${support[@]}"; do defined global "$lib"; done | sort -u)
if [[ $(wc -l <<<"$support_symbols") -lt 50 ]]; then
    echo "the test support libraries define hardly anything: is nm reading them?"; exit 1
fi
status=0
for file in "${shipped[@]}"; do
    own=$(defined all "$file")
    hits=$(comm -12 <(echo "$support_symbols") <(echo "$own") | c++filt)
    hits+=$(c++filt <<<"$own" | grep -E '^testing::' | head -5)
    if [[ -n $hits ]]; then
        echo "${file#"$build"/} holds test code:"; echo "$hits" | head -20; status=1
    fi
done
exit $status
