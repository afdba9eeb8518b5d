# shellcheck shell=bash
# ansible_environment.sh: sourced by the tests that run Ansible.
#
# use_ansible WORK COLLECTIONS: Ansible sees only the collections below COLLECTIONS and keeps its
#   own files in WORK; no configuration file of the user's, no colour, Debian's Python, a UTF-8
#   locale (Ansible needs one) and the local time in UTC.
use_ansible() {
    export ANSIBLE_COLLECTIONS_PATH=$2 ANSIBLE_HOME=$1/ansible ANSIBLE_LOCAL_TEMP=$1/ansible/tmp
    export ANSIBLE_CONFIG=$1/ansible.cfg ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3
    export ANSIBLE_NOCOLOR=1 ANSIBLE_FORCE_COLOR=0 ANSIBLE_RETRY_FILES_ENABLED=0
    export ANSIBLE_LOCALHOST_WARNING=0 LC_ALL=C.UTF-8 TZ=UTC
    : >"$ANSIBLE_CONFIG"
}
