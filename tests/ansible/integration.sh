#!/usr/bin/env bash
# The collection's integration targets, run by ansible-test on this machine (no container, no
# download) with the build installed first on PATH.
#   integration.sh CMAKE BUILDDIR SOURCEDIR
set -u
source "$(dirname "$0")/ansible_fixture.sh"
open_site "$1" "$2"
tree=$work/tree/ansible_collections/veltrix/isdn
mkdir -p "${tree%/isdn}"
cp -r "$3/ansible" "$tree"
cd "$tree" || exit 1
ansible-test integration --local --color no || fail "ansible-test integration"
finish
