# veltrix-ctl run for the modules of this collection: found on PATH, given an argument list
# (never a shell), its one JSON line read. The modem's rules live in veltrix-ctl alone; a failure
# is decided by veltrix-ctl's failure record (its kind and the option it concerns), never by its
# words, which only go on to the person reading the result.
# Copyright: 2026 Veltrix Developers; MIT (Expat) licence.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import re

# The options every module of the collection takes to name the modem.
TARGET_ARGUMENT_SPEC = dict(
    modem=dict(type='str'),
    port=dict(type='str'),
)
TARGET_EXCLUSIVE = [('modem', 'port')]

# What a veltrix-ctl too old for this collection is told by: it ends failed without the record.
NEEDED = ('the veltrix-ctl of the package that ships this collection (failure records, '
          'set --dry-run, show --no-clock)')


# timeout(1)'s status when the time ran out.
TIMED_OUT = 124


def last_status(out):
    """The last record of status --watch in its output, or None."""
    for line in reversed(out.splitlines()):
        try:
            record = json.loads(line)
        except ValueError:
            continue
        if isinstance(record, dict) and record.get('command') == 'status':
            return record
    return None


def layer_down(status):
    """The first layer of a status record that is not up, as the Port Monitor names it."""
    if not status['layer1']['up']:
        return 'layer 1 (%s)' % status['layer1']['text']
    for line in ('line1', 'line2'):
        for layer in ('layer2', 'layer3'):
            row = status[line][layer]
            if not row['up']:
                return 'line %s layer %s (%s)' % (line[-1], layer[-1], row['text'])
    return 'a line not done'


def snake_case(value):
    """veltrix-ctl's JSON with its camelCase members in snake_case, as Ansible names results."""
    if isinstance(value, dict):
        return dict((re.sub('([A-Z])', lambda m: '_' + m.group(1).lower(), key), snake_case(item))
                    for key, item in value.items())
    if isinstance(value, list):
        return [snake_case(item) for item in value]
    return value


def failure_record(out):
    """The failure record veltrix-ctl printed as its last line, or None."""
    lines = out.strip().splitlines()
    try:
        record = json.loads(lines[-1]) if lines else None
    except ValueError:
        return None
    if not isinstance(record, dict) or not isinstance(record.get('error'), dict):
        return None
    error = record['error']
    return error if isinstance(error.get('kind'), str) else None


def option_of(params, field):
    """The module's option a failure record's field names (veltrix-ctl's long option), if the
    module has it."""
    if not isinstance(field, str):
        return None
    option = field.replace('-', '_')
    return option if option in params else None


def failure_result(params, rc, error):
    """The module's failure for veltrix-ctl's record: its message placed at the module's option,
    the kind and option for plays to decide by, the holder of a busy port in the notes."""
    option = option_of(params, error.get('field'))
    message = error.get('message') or error['kind']
    notes = [note for note in error.get('notes') or [] if isinstance(note, str)]
    holder = error.get('holder')
    if isinstance(holder, dict) and isinstance(holder.get('pid'), int):
        program = holder.get('program') or 'a program'
        notes.append('The port is held by %s (pid %d).' % (program, holder['pid']))
    return dict(msg='%s: %s' % (option, message) if option else message, kind=error['kind'],
                option=option, command=error.get('command'), notes=notes, rc=rc)


class VeltrixCtl(object):
    """veltrix-ctl --json on the modem the module's modem or port option names.

    context holds what the module has found out so far; a failure returns it with the message,
    so that a play still sees what was read (and whether anything was written) before it.
    """

    def __init__(self, module):
        self.module = module
        self.path = module.get_bin_path('veltrix-ctl', required=True)
        self.target = []
        if module.params.get('modem'):
            self.target = ['--modem', module.params['modem']]
        elif module.params.get('port'):
            self.target = ['--port', module.params['port']]
        self.context = {}

    def attempt(self, command, *arguments, **limit):
        """(the command's JSON object, None), or (None, the failure's result) where it failed;
        limit's seconds, where given, end veltrix-ctl (as Ctrl+C would) once they are out."""
        argv = [self.path] + self.target + ['--json', command] + list(arguments)
        if limit.get('seconds'):
            argv = [self.module.get_bin_path('timeout', required=True), '--signal=TERM',
                    str(limit['seconds'])] + argv
        rc, out, err = self.module.run_command(argv)
        ran = dict(cmd=argv, stdout=out, stderr=err)
        if rc != 0:
            error = failure_record(out)
            if error is None:
                ran.update(msg='veltrix-ctl %s ended with status %d and no failure record: it '
                               'was killed, or it is older than this collection needs, %s'
                               % (command, rc, NEEDED),
                           kind=None, option=None, command=None, notes=[], rc=rc)
                return None, ran
            ran.update(failure_result(self.module.params, rc, error))
            return None, ran
        try:
            # With --watch, one object a line: the last is the state it ended in.
            return json.loads(out.strip().splitlines()[-1]), None
        except (ValueError, IndexError):
            ran.update(msg='veltrix-ctl %s gave no JSON object' % command, kind=None,
                       option=None, command=None, notes=[], rc=rc)
            return None, ran

    def run(self, command, *arguments):
        """The command's JSON object; on a failure the module fails, here."""
        record, failure = self.attempt(command, *arguments)
        if failure is not None:
            self.fail(failure)
        return record

    def wait_for_lines(self, seconds):
        """The lines' status once both are up, read as status --watch follows them; a failure
        naming the layer still down when the seconds are out."""
        record, failure = self.attempt('status', '--watch', seconds=seconds)
        if failure is None:
            return record
        last = last_status(failure['stdout'])
        if failure['rc'] != TIMED_OUT or last is None:
            self.fail(failure)
        failure.update(msg='the lines were not up %d s after the write: %s is down'
                           % (seconds, layer_down(last)), kind='lines-not-up', status=last)
        self.fail(failure)

    def fail(self, failure):
        result = dict(self.context)
        result.update(failure)
        self.module.fail_json(**result)
