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
    modem no write. The modem gives numbers and SPIDs back as their digits only, so separators
    (C(555-0001)) over the same digits are no change.
  - The page's rules are veltrix-ctl's, never this module's. A type without SPIDs empties
    the SPIDs the modem holds and refuses SPIDs given; a type with SPIDs on a point-to-point
    line does the same with I(number2) and the SPIDs; a type with SPIDs on a multipoint line
    needs I(spid1). A refused setting fails the task and nothing is written.
  - Options left out keep the modem's values.
  - Failures end the task as failed with veltrix-ctl's exit status in C(rc) and what happened
    in C(kind) (veltrix-ctl's failure kinds, such as C(port-in-use), C(refused-by-rules),
    C(refused-by-modem), C(no-answer), C(no-modem)); a refusal that concerns one option names
    it in C(option) and starts its message with it.
options:
  modem:
    description:
      - The installed modem of that model name, as C(veltrix-modem list) shows it.
      - Without I(modem) and I(port), the only modem installed on the host; a host with several
        needs one of them (M(veltrix.isdn.veltrix_modems_info) lists them).
    type: str
  port:
    description:
      - The port of the modem, given directly, as a COM name (C(COM1)) or a device path
        (C(/dev/ttyUSB0)). It tells apart two modems of one model.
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
      - The directory number of line 1, as the panel's edit takes it (at most 16 printable
        characters, separators as typed); an empty text empties it.
      - A string, quoted in YAML; anything else fails the task, since YAML reads an unquoted
        C(0301234567) as another number.
    type: raw
  spid1:
    description:
      - The SPID of line 1, as I(number1); an empty text empties it.
    type: raw
  number2:
    description:
      - The directory number of line 2, as I(number1).
    type: raw
  spid2:
    description:
      - The SPID of line 2, as I(spid1).
    type: raw
  point_to_point:
    description:
      - Whether the line is point to point. The modem does not keep it; it only decides which
        fields the write empties and whether I(spid1) is needed, so by itself it changes
        nothing.
    type: bool
  link_diagnostics:
    description:
      - Whether the modem logs the frames of its D channel (link diagnostics).
      - The modem has no command that switches them off, so C(false) fails the task while they are
        on.
    type: bool
  clock:
    description:
      - C(sync) sets the modem's clock from the host's local time when it does not show it (its
        minute or the minute before, since the modem keeps no seconds); C(keep) leaves the clock
        alone.
      - A model without a clock gives a warning and C(clock=null) with C(sync); the settings are
        still brought.
    type: str
    choices: [sync, keep]
    default: keep
  wait:
    description:
      - After a write of the settings, which takes the lines down, wait until layer 1 and both
        lines are up again, as C(veltrix-ctl status --watch) follows them; the task fails,
        naming the layer still down, when they are not up within I(wait_timeout).
    type: bool
    default: false
  wait_timeout:
    description:
      - The seconds I(wait) waits at most.
    type: int
    default: 120
extends_documentation_fragment:
  - veltrix.isdn.veltrix_ctl
notes:
  - The user needs to be allowed to open the modem's port (group C(dialout)).
  - "A user just added to C(dialout) has it only in a new login: run C(meta: reset_connection)
    after adding them, or the task fails with C(kind=port-not-permitted)."
  - Check mode only reads from the modem. Diff mode shows the settings before and after, headed
    by the host, the modem and its port.
seealso:
  - module: veltrix.isdn.veltrix_modem_info
  - module: veltrix.isdn.veltrix_modems_info
attributes:
  check_mode:
    support: full
    description: Only reads from the modem, and reports what would change.
  diff_mode:
    support: full
    description: The settings the modem keeps, before and after.
'''

EXAMPLES = r'''
- name: National ISDN 1 with both SPIDs, clock from the host, lines up at the end
  veltrix.isdn.veltrix_modem:
    switch_type: NI1
    number1: "555-1234"
    spid1: "01555123400"
    number2: "555-1235"
    spid2: "01555123500"
    clock: sync
    wait: true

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
    with C(clock=sync) on a modem with a clock).
  returned: success, and on failure once the modem has been read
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
  description: The settings the modem keeps after the task, numbers and SPIDs as it gives them
    back (digits only); in check mode, those it would keep; on a failure, those planned.
  returned: success, and on failure once the modem has been read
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
  returned: success, and on failure once the modem has been read
  type: dict
  sample: {model: Veltrix Server Modem, port: COM1}
clock:
  description: The modem's clock as read (after setting it, when it was set); null on a model
    without a clock.
  returned: with clock=sync
  type: dict
  sample: {time: "14:05:00", day: "02", month: March}
status:
  description: The lines' rows once they were up again (as M(veltrix.isdn.veltrix_modem_info)'s
    C(status)); on a failed wait, the rows when the time was out.
  returned: with wait=true after a write of the settings
  type: dict
  sample: {command: status, layer1: {text: Active, up: true}, line1: {done: true},
           line2: {done: true}}
rc:
  description: veltrix-ctl's exit status, on a failure.
  returned: failed
  type: int
  sample: 3
kind:
  description: What failed, from veltrix-ctl's failure record (C(port-in-use),
    C(port-not-permitted), C(device-error), C(no-modem), C(several-modems), C(refused-by-rules),
    C(refused-by-modem), C(no-answer), C(wrong-reply), C(interrupted), C(usage)), or
    C(lines-not-up) when I(wait) ran out of time; null when veltrix-ctl gave no record.
  returned: failed
  type: str
  sample: port-in-use
option:
  description: The module's option the refusal concerns, or null.
  returned: failed
  type: str
  sample: number1
command:
  description: The AT command the modem refused or did not answer, or null.
  returned: failed
  type: str
  sample: "AT&Z5="
notes:
  description: The further lines of the failure, and who holds a port in use (program and pid)
    where the system lets veltrix-ctl see it.
  returned: failed
  type: list
  elements: str
  sample: ["The port is held by minicom (pid 4242)."]
cmd:
  description: The veltrix-ctl command line that failed.
  returned: failed
  type: list
  elements: str
  sample: [/usr/bin/veltrix-ctl, --json, show, --no-clock]
stdout:
  description: What veltrix-ctl wrote on standard output, on a failure (its records).
  returned: failed
  type: str
  sample: ""
stderr:
  description: What veltrix-ctl said on standard error, on a failure.
  returned: failed
  type: str
  sample: "veltrix-ctl: show: COM1: Device already open. Try later."
'''

import socket

from ansible.module_utils.basic import AnsibleModule
from ansible.module_utils.six import string_types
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


def unquoted_text(params):
    """The first number or SPID given as something else than a string, or None. YAML makes
    other digits of an unquoted one (0301234567 is octal), so it is refused, never converted."""
    for option, _, _ in TEXT_SETTINGS:
        if params[option] is not None and not isinstance(params[option], string_types):
            return option
    return None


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


def diff_of(modem, before, after):
    """Diff mode's before and after, headed by the host, the modem and its port."""
    where = '%s: %s on %s' % (socket.gethostname(), modem['model'] or 'the modem', modem['port'])
    return dict(before=before, after=after, before_header=where, after_header=where)


def main():
    text = dict(type='raw')
    argument_spec = dict(
        switch_type=dict(type='str'),
        number1=text,
        spid1=text,
        number2=text,
        spid2=text,
        point_to_point=dict(type='bool'),
        link_diagnostics=dict(type='bool'),
        clock=dict(type='str', choices=['sync', 'keep'], default='keep'),
    )
    argument_spec.update(TARGET_ARGUMENT_SPEC)
    argument_spec.update(wait=dict(type='bool', default=False),
                         wait_timeout=dict(type='int', default=120))
    module = AnsibleModule(argument_spec=argument_spec, mutually_exclusive=TARGET_EXCLUSIVE,
                           supports_check_mode=True)
    unquoted = unquoted_text(module.params)
    if unquoted:
        module.fail_json(msg='%s takes a string: quote it in YAML ("0301234567"); an unquoted '
                             'number loses its leading zeros or is read as octal' % unquoted,
                         option=unquoted, kind=None, changed=False)
    ctl = VeltrixCtl(module)

    shown = ctl.run('show', '--no-clock')
    before = kept_settings(shown)
    after = dict(before)
    ctl.context.update(changed=False, before=before, after=after, modem=shown['modem'])

    arguments = set_arguments(module.params)
    settings_change = False
    if arguments:
        planned = ctl.run('set', '--dry-run', *arguments)
        settings_change = planned['changed']
        after.update(kept_settings(planned))
    result = dict(changed=settings_change, before=before, after=after, modem=shown['modem'])
    clock_change = False
    if module.params['clock'] == 'sync':
        read, failure = ctl.attempt('clock')
        if failure and failure['kind'] == 'no-clock':
            # Nothing to keep in step: the settings are still this task's to bring.
            module.warn('%s has no clock: clock=sync leaves it' % shown['modem']['port'])
            result['clock'] = None
        elif failure:
            ctl.fail(failure)
        else:
            before['clock_in_step'] = read['inStep']
            after['clock_in_step'] = True
            result['clock'] = read['clock']
            clock_change = not read['inStep']
    result['changed'] = settings_change or clock_change
    # Past the check below, every failure comes from the first write on: it says changed, as the
    # modem may have changed whatever follows.
    ctl.context.update(result)
    if module._diff:
        result['diff'] = diff_of(shown['modem'], before, after)
    if module.check_mode or not result['changed']:
        module.exit_json(**result)

    if settings_change:
        written = ctl.run('set', *arguments)
        after.update(kept_settings(written))
    if clock_change:
        set_clock = ctl.run('clock', '--set')
        after['clock_in_step'] = set_clock['inStep']
        result['clock'] = set_clock['clock']
    if settings_change and module.params['wait']:
        # The write ends by taking the lines down (AT+IZ=0): the task ends once they are up.
        result['status'] = ctl.wait_for_lines(module.params['wait_timeout'])
    module.exit_json(**result)


if __name__ == '__main__':
    main()
