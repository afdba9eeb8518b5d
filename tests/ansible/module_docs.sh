#!/usr/bin/env bash
# The modules' documentation as ansible-doc renders it: no warning, every option the module
# takes documented and no other, the examples a valid play, and the collection's version the
# project's.
#   module_docs.sh CMAKE BUILDDIR VERSION
set -u
source "$(dirname "$0")/ansible_fixture.sh"
open_site "$1" "$2"
version=$3
collection=$ANSIBLE_COLLECTIONS_PATH/ansible_collections/veltrix/isdn

grep -qx "version: $version" "$collection/galaxy.yml" || fail "galaxy.yml's version is not $version"
for module in veltrix_modem veltrix_modem_info veltrix_modems_info; do
    name=veltrix.isdn.$module
    ansible-doc "$name" >"$work/doc" 2>"$work/doc.err" || fail "ansible-doc $name: $(cat "$work/doc.err")"
    [[ ! -s $work/doc.err ]] || fail "ansible-doc $name warns: $(cat "$work/doc.err")"
    grep -q "^> ${name^^} " "$work/doc" || fail "ansible-doc $name: no title"
    documented=$(sed -n '/^OPTIONS/,/^[A-Z]/s/^[-=] \([a-z_0-9]*\)$/\1/p' "$work/doc" | sort | paste -sd,)
    # The module's own list of what it takes, from its answer to an option it does not know.
    ansible -c local -i localhost, localhost -m "$name" -a 'no_such_option=1' >"$work/taken" 2>&1
    taken=$(grep -o 'Supported parameters include: [^"]*' "$work/taken" | sed 's/^[^:]*: //; s/ //g; s/\.$//' |
        tr , '\n' | sort | paste -sd,)
    [[ $documented == "$taken" ]] && grep -q "Supported parameters include" "$work/taken" ||
        fail "$name documents [$documented] but takes [$taken]: $(cat "$work/taken")"
    ansible-doc --json "$name" >"$work/doc.json" || fail "ansible-doc --json $name"
    /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)[sys.argv[1]]["examples"])' \
        "$name" <"$work/doc.json" | sed 's/^/    /' >"$work/examples"
    printf -- '- hosts: localhost\n  gather_facts: false\n  tasks:\n' | cat - "$work/examples" >"$work/examples.yml"
    ansible-playbook -i localhost, --syntax-check "$work/examples.yml" >"$work/syntax" 2>&1 ||
        fail "$name's examples: $(cat "$work/syntax")"
done
finish
