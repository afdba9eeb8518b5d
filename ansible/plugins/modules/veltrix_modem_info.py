# Copyright: 2026 Veltrix Developers; MIT (Expat) licence.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: veltrix_modem_info
short_description: Read the Veltrix Server Modem's identity, settings, clock and line status
version_added: 1.0.0
description:
  - Reads the Veltrix Server Modem of the host through C(veltrix-ctl --json) on that host and
    returns what it read; it changes nothing.
  - C(settings) and C(identity) are what C(veltrix-ctl show) reads, C(status) the Port
    Monitor's rows of C(veltrix-ctl status) (layer 1 and both lines); the members are
    veltrix-ctl's, in snake_case.
  - Failures end the task as failed as in M(veltrix.isdn.veltrix_modem), with C(rc), C(kind)
    and C(notes).
options:
  modem:
    description:
      - The installed modem of that model name; without I(modem) and I(port), the only one.
    type: str
  port:
    description:
      - The port of the modem, given directly, as a COM name or a device path; it tells apart
        two modems of one model (M(veltrix.isdn.veltrix_modems_info) lists them).
    type: str
  clock:
    description:
      - Whether to read the modem's clock too. Without it the clock is not probed, so that a
        model without a clock costs no time-outs.
    type: bool
    default: false
extends_documentation_fragment:
  - veltrix.isdn.veltrix_ctl
  - veltrix.isdn.veltrix_ctl.reads
notes:
  - New members may be added to the results, none is removed or renamed.
seealso:
  - module: veltrix.isdn.veltrix_modem
  - module: veltrix.isdn.veltrix_modems_info
'''

EXAMPLES = r'''
- name: Read the modem
  veltrix.isdn.veltrix_modem_info:
  register: adapter

- name: Every host whose line 1 is not up
  ansible.builtin.debug:
    msg: "{{ inventory_hostname }}: {{ adapter.status.line1.layer3.text }}"
  when: not adapter.status.line1.done
'''

RETURN = r'''
modem:
  description: The modem read, as veltrix-ctl found it.
  returned: success
  type: dict
  sample: {model: Veltrix Server Modem, port: COM1}
settings:
  description: The settings C(veltrix-ctl show) reads.
  returned: success
  type: dict
  sample:
    switch_type: {code: 4, name: "NI1: National ISDN 1"}
    number1: "5551234"
    spid1: "01555123400"
    number2: "5551235"
    spid2: "01555123500"
    point_to_point: false
    link_diagnostics: false
identity:
  description: The modem's identity (C(ATI3)).
  returned: success
  type: str
  sample: Veltrix Server Modem ISDN Terminal Adapter with POTS port Firmware 2.14
clock:
  description: The modem's clock; null on a model without a clock.
  returned: with clock=true
  type: dict
  sample: {time: "14:05:00", day: "02", month: March}
status:
  description: The Port Monitor's rows, each with its text and whether it is up.
  returned: success
  type: dict
  sample:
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
    TARGET_ARGUMENT_SPEC, TARGET_EXCLUSIVE, VeltrixCtl, snake_case)

# The members of show's record that are not settings.
NOT_SETTINGS = ('command', 'modem', 'clock', 'identity')


def main():
    argument_spec = dict(clock=dict(type='bool', default=False))
    argument_spec.update(TARGET_ARGUMENT_SPEC)
    module = AnsibleModule(argument_spec=argument_spec, mutually_exclusive=TARGET_EXCLUSIVE,
                           supports_check_mode=True)
    ctl = VeltrixCtl(module)
    shown = snake_case(ctl.run('show', *([] if module.params['clock'] else ['--no-clock'])))
    result = dict(changed=False, modem=shown['modem'], identity=shown['identity'],
                  settings=dict((key, value) for key, value in shown.items()
                                if key not in NOT_SETTINGS))
    if module.params['clock']:
        result['clock'] = shown['clock']
    ctl.context.update(result)
    status = ctl.run('status')
    result['status'] = dict((key, status[key]) for key in ('layer1', 'line1', 'line2'))
    module.exit_json(**result)


if __name__ == '__main__':
    main()
