#!/usr/bin/env bash
# The collection's sanity checks that need no download: pyflakes and pycodestyle on its Python,
# yamllint on its YAML and on the plays of these tests, the role's declared arguments
# against its defaults. Every finding fails.
#   sanity.sh SOURCEDIR
set -u
source=$1
status=0
cd "$source" || exit 1
pyflakes3 ansible tests/ansible || status=1
# E402: a module's DOCUMENTATION, EXAMPLES and RETURN come before its imports, as Ansible reads
# them. W503 is one of pycodestyle's own defaults (with W504, its opposite), which --ignore
# would otherwise switch on.
pycodestyle --max-line-length=100 --ignore=E402,W503 ansible tests/ansible || status=1
yamllint --strict -c ansible/.yamllint ansible tests/ansible || status=1
# The role's declared arguments and its defaults: the same variables, the same defaults.
/usr/bin/python3 - ansible/roles/adapter <<'PY' || status=1
import sys
import yaml
role = sys.argv[1]
defaults = yaml.safe_load(open(role + '/defaults/main.yml'))
declared = yaml.safe_load(open(role + '/meta/argument_specs.yml'))['argument_specs']['main']['options']
wrong = sorted(set(defaults) ^ set(declared))
wrong += [name for name in set(defaults) & set(declared) if declared[name].get('default') != defaults[name]]
if wrong:
    sys.exit('the role documents its defaults otherwise: %s' % ', '.join(sorted(wrong)))
PY
exit $status
