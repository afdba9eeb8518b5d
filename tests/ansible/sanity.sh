#!/usr/bin/env bash
# The collection's sanity checks that need no download: pyflakes and pycodestyle on its Python,
# yamllint on its YAML and on the plays of these tests. Every finding fails.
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
exit $status
