# Copyright: 2026 Veltrix Developers; MIT (Expat) licence.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: veltrix_modem_info
short_description: Read the Veltrix Server Modem's identity, settings, clock and line status
version_added: 1.0.0
description:
  - Reads the Veltrix Server Modem of the host through C(veltrix-ctl --json) on that host and
    returns what it read as facts; it changes nothing.
  - C(veltrix_modem) is the record of C(veltrix-ctl show) as it stands (switch type, numbers,
    SPIDs, link diagnostics, clock, identity); C(veltrix_modem_status) is the record of
    C(veltrix-ctl status) (the Port Monitor's rows of layer 1 and of both lines).
  - Failures end the task as failed with veltrix-ctl's one-line message and its exit status in
    C(rc), as in M(veltrix.isdn.veltrix_modem).
options:
  modem:
    description:
      - The installed modem of that model name; without I(modem) and I(port), the only one.
    type: str
  port:
    description:
      - The port of the modem, given directly, as a COM name or a device path.
    type: str
notes:
  - Needs C(veltrix-ctl) on the host's PATH (package C(veltrix)).
  - The members are veltrix-ctl's JSON, described in C(veltrix-ctl(1)); new members may be
    added, none is removed or renamed.
seealso:
  - module: veltrix.isdn.veltrix_modem
author:
  - Veltrix Developers (@veltrix)
attributes:
  check_mode:
    support: full
    description: It only reads.
'''

EXAMPLES = r'''
- name: Read the modem
  veltrix.isdn.veltrix_modem_info:

- name: Every host whose line 1 is not up
  ansible.builtin.debug:
    msg: "{{ inventory_hostname }}: {{ veltrix_modem_status.line1.layer3.text }}"
  when: not veltrix_modem_status.line1.done
'''

RETURN = r'''
ansible_facts:
  description: What was read.
  returned: success
  type: complex
  contains:
    veltrix_modem:
      description: The record of C(veltrix-ctl --json show).
      returned: success
      type: dict
      sample:
        command: show
        modem: {model: Veltrix Server Modem, port: COM1}
        switchType: {code: 4, name: "NI1: National ISDN 1"}
        number1: "5551234"
        spid1: "01555123400"
        number2: "5551235"
        spid2: "01555123500"
        pointToPoint: false
        linkDiagnostics: false
        clock: {time: "14:05:00", day: "02", month: March}
        identity: Veltrix Server Modem ISDN Terminal Adapter with POTS port Firmware 2.14
    veltrix_modem_status:
      description: The record of C(veltrix-ctl --json status).
      returned: success
      type: dict
      sample:
        command: status
        modem: {model: Veltrix Server Modem, port: COM1}
        layer1: {text: Active, up: true}
        line1:
          layer2: {text: Connection Establish, up: true}
          layer3: {text: EPID received, up: true}
          done: true
        line2:
          layer2: {text: Connection Establish, up: true}
          layer3: {text: EPID received, up: true}
          done: true
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.veltrix.isdn.plugins.module_utils.veltrix_ctl import (
    TARGET_ARGUMENT_SPEC, TARGET_EXCLUSIVE, VeltrixCtl)


def main():
    module = AnsibleModule(argument_spec=dict(TARGET_ARGUMENT_SPEC),
                           mutually_exclusive=TARGET_EXCLUSIVE, supports_check_mode=True)
    ctl = VeltrixCtl(module)
    facts = dict(veltrix_modem=ctl.run('show'))
    facts['veltrix_modem_status'] = ctl.run('status')
    module.exit_json(changed=False, ansible_facts=facts)


if __name__ == '__main__':
    main()
