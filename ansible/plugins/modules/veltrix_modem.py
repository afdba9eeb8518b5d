# Copyright: 2026 Veltrix Developers; MIT (Expat) licence.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: veltrix_modem
short_description: Bring the Veltrix Server Modem to the wanted ISDN settings
version_added: 1.0.0
description:
  - Sets the switch type, the directory numbers, the SPIDs, link diagnostics and the clock of
    the Veltrix Server Modem of the host, through C(veltrix-ctl --json) on that host, with the
    same commands and rules as the panel.
  - It reads the settings with C(veltrix-ctl show) and asks C(veltrix-ctl set --dry-run) what
    the write would change; only when something would change does it write, with one
    C(veltrix-ctl set). A second run with the same options reports no change and sends the
    modem no write.
  - The page's rules are veltrix-ctl's, never this module's. A type without SPIDs empties
    them; a type with SPIDs on a point-to-point line empties I(number2) and the SPIDs; a type
    with SPIDs on a multipoint line needs I(spid1). A refused setting fails the task and
    nothing is written.
  - Options left out keep the modem's values.
  - Failures end the task as failed with veltrix-ctl's one-line message and its exit status in
    C(rc), which is 1 when the modem refused a command or did not answer, 2 for settings the
    rules refuse (or a wrong value), 3 when the port is in use by another program or not
    permitted, 4 for no such modem.
options:
  modem:
    description:
      - The installed modem of that model name, as C(veltrix-modem list) shows it.
      - Without I(modem) and I(port), the only modem installed on the host.
    type: str
  port:
    description:
      - The port of the modem, given directly, as a COM name (C(COM1)) or a device path
        (C(/dev/ttyUSB0)).
    type: str
  switch_type:
    description:
      - "The switch protocol type, by its list item (C(NI1: National ISDN 1)), by the part before
        the colon in any case (C(NI1), C(dss1)) or by its code."
      - C(Automatic) (1), C(ATT) (2), C(NI1) (4), C(NTI) (8), C(INS64) (16), C(1TR6) (32),
        C(VN3-VN4) (64), C(DSS1) (128).
    type: str
  number1:
    description:
      - The directory number of line 1, digits only, at most 16; an empty text empties it.
      - Quote it in YAML, or leading zeros are lost.
    type: str
  spid1:
    description:
      - The SPID of line 1, digits only, at most 16; an empty text empties it.
      - Quote it in YAML, or leading zeros are lost.
    type: str
  number2:
    description:
      - The directory number of line 2, as I(number1).
    type: str
  spid2:
    description:
      - The SPID of line 2, as I(spid1).
    type: str
  point_to_point:
    description:
      - Whether the line is point to point. The modem does not keep it; it only decides which
        fields the write empties and whether I(spid1) is needed, so by itself it changes
        nothing.
    type: bool
  link_diagnostics:
    description:
      - Whether the modem logs the frames of its D channel (link diagnostics).
    type: bool
  clock:
    description:
      - C(sync) sets the modem's clock from the host's local time when it does not show it (its
        minute or the minute before, since the modem keeps no seconds); C(keep) leaves the clock
        alone.
    type: str
    choices: [sync, keep]
    default: keep
notes:
  - Needs C(veltrix-ctl) on the host's PATH (package C(veltrix)), and a user allowed to open the
    modem's port (group C(dialout)).
  - C(VELTRIX_REGISTRY) in the task's environment names another registry hive than
    C(/etc/veltrix/system.reg).
  - Check mode only reads from the modem. Diff mode shows the settings before and after.
seealso:
  - module: veltrix.isdn.veltrix_modem_info
author:
  - Veltrix Developers (@veltrix)
attributes:
  check_mode:
    support: full
    description: Only reads from the modem, and reports what would change.
  diff_mode:
    support: full
    description: The settings the modem keeps, before and after.
'''

EXAMPLES = r'''
- name: National ISDN 1 with both SPIDs, clock from the host
  veltrix.isdn.veltrix_modem:
    switch_type: NI1
    number1: "5551234"
    spid1: "01555123400"
    number2: "5551235"
    spid2: "01555123500"
    clock: sync

- name: Euro-ISDN on the modem of a named port, frames logged
  veltrix.isdn.veltrix_modem:
    port: /dev/ttyUSB0
    switch_type: DSS1
    number1: "4930123456"
    link_diagnostics: true
'''

RETURN = r'''
before:
  description: The settings the modem kept before the task (and whether its clock was in step,
    with C(clock=sync)).
  returned: success
  type: dict
  sample:
    switch_type: "NI1: National ISDN 1"
    number1: "5551234"
    spid1: "01555123400"
    number2: "5551235"
    spid2: "01555123500"
    link_diagnostics: false
    clock_in_step: false
after:
  description: The settings the modem keeps after the task; in check mode, those it would keep.
  returned: success
  type: dict
  sample:
    switch_type: "DSS1: Euro-ISDN"
    number1: "4930123456"
    spid1: ""
    number2: "5551235"
    spid2: ""
    link_diagnostics: true
    clock_in_step: true
modem:
  description: The modem the task ran on, as veltrix-ctl found it.
  returned: success
  type: dict
  sample: {model: Veltrix Server Modem, port: COM1}
rc:
  description: veltrix-ctl's exit status, on a failure.
  returned: failed
  type: int
  sample: 3
stderr:
  description: What veltrix-ctl said on standard error, on a failure.
  returned: failed
  type: str
  sample: "veltrix-ctl: show: COM1: Device already open. Try later."
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.veltrix.isdn.plugins.module_utils.veltrix_ctl import (
    TARGET_ARGUMENT_SPEC, TARGET_EXCLUSIVE, VeltrixCtl)

# Module option, veltrix-ctl set option, veltrix-ctl JSON member.
TEXT_SETTINGS = [
    ('number1', '--number1', 'number1'),
    ('spid1', '--spid1', 'spid1'),
    ('number2', '--number2', 'number2'),
    ('spid2', '--spid2', 'spid2'),
]
FLAG_SETTINGS = [
    ('point_to_point', '--point-to-point'),
    ('link_diagnostics', '--link-diagnostics'),
]


def set_arguments(params):
    """veltrix-ctl set's options for the module options given."""
    arguments = []
    if params['switch_type'] is not None:
        arguments += ['--switch-type', params['switch_type']]
    for option, flag, _ in TEXT_SETTINGS:
        if params[option] is not None:
            arguments += [flag, params[option]]
    for option, flag in FLAG_SETTINGS:
        if params[option] is not None:
            arguments += [flag, 'on' if params[option] else 'off']
    return arguments


def kept_settings(record):
    """What the modem keeps of a show or set record (Point to Point is not kept)."""
    settings = dict(switch_type=record['switchType']['name'],
                    link_diagnostics=record['linkDiagnostics'])
    for option, _, member in TEXT_SETTINGS:
        settings[option] = record[member]
    return settings


def main():
    argument_spec = dict(
        switch_type=dict(type='str'),
        number1=dict(type='str'),
        spid1=dict(type='str'),
        number2=dict(type='str'),
        spid2=dict(type='str'),
        point_to_point=dict(type='bool'),
        link_diagnostics=dict(type='bool'),
        clock=dict(type='str', choices=['sync', 'keep'], default='keep'),
    )
    argument_spec.update(TARGET_ARGUMENT_SPEC)
    module = AnsibleModule(argument_spec=argument_spec, mutually_exclusive=TARGET_EXCLUSIVE,
                           supports_check_mode=True)
    ctl = VeltrixCtl(module)

    shown = ctl.run('show')
    before = kept_settings(shown)
    after = dict(before)
    ctl.context.update(changed=False, before=before, modem=shown['modem'])

    arguments = set_arguments(module.params)
    settings_change = False
    if arguments:
        planned = ctl.run('set', '--dry-run', *arguments)
        settings_change = planned['changed']
        after = kept_settings(planned)
    clock_change = False
    if module.params['clock'] == 'sync':
        in_step = ctl.run('clock')['inStep']
        before['clock_in_step'] = in_step
        after['clock_in_step'] = True
        clock_change = not in_step

    result = dict(changed=settings_change or clock_change, before=before, after=after,
                  modem=shown['modem'])
    if module._diff:
        result['diff'] = dict(before=before, after=after)
    if module.check_mode or not result['changed']:
        module.exit_json(**result)

    # From the first write on, the modem may have changed whatever follows.
    ctl.context.update(changed=True)
    if settings_change:
        written = ctl.run('set', *arguments)
        after.update(kept_settings(written))
    if clock_change:
        after['clock_in_step'] = ctl.run('clock', '--set')['inStep']
    module.exit_json(**result)


if __name__ == '__main__':
    main()
