"""The runner of veltrix-ctl that the modules share: the argument list it runs, and how each
ending of veltrix-ctl becomes the module's result, decided by the failure record alone."""

import json

import pytest

from ansible_collections.veltrix.isdn.plugins.module_utils import veltrix_ctl


class Failed(Exception):
    pass


class RecordingModule(object):
    """What AnsibleModule offers the runner; run_command answers with the given ending."""

    def __init__(self, params, ending):
        self.params = params
        self.ending = ending
        self.argv = None
        self.failure = None

    def get_bin_path(self, name, required=False):
        return '/usr/bin/' + name

    def run_command(self, argv):
        self.argv = argv
        return self.ending

    def fail_json(self, **result):
        self.failure = result
        raise Failed()


SETTINGS_PARAMS = dict(modem=None, port=None, switch_type=None, number1=None, spid1=None,
                       number2=None, spid2=None, point_to_point=None, link_diagnostics=None)


def record(kind, message='', field=None, command=None, notes=(), holder=None):
    return json.dumps({'error': {'kind': kind, 'message': message, 'notes': list(notes),
                                 'field': field, 'command': command, 'holder': holder}}) + '\n'


def failure_of(ending, params=None):
    module = RecordingModule(dict(SETTINGS_PARAMS, **(params or {})), ending)
    ctl = veltrix_ctl.VeltrixCtl(module)
    ctl.context.update(changed=True)
    with pytest.raises(Failed):
        ctl.run('set', '--number1', '1')
    return module.failure


@pytest.mark.parametrize('params, argv', [
    ({}, ['/usr/bin/veltrix-ctl', '--json', 'show']),
    ({'modem': 'Büro-Modem'}, ['/usr/bin/veltrix-ctl', '--modem', 'Büro-Modem', '--json', 'show']),
    ({'port': '/dev/ttyUSB0'},
     ['/usr/bin/veltrix-ctl', '--port', '/dev/ttyUSB0', '--json', 'show']),
])
def test_the_modem_is_named_by_model_or_port_before_the_command(params, argv):
    module = RecordingModule(params, (0, '{"command":"show"}\n', ''))
    assert veltrix_ctl.VeltrixCtl(module).run('show') == {'command': 'show'}
    assert module.argv == argv


# Each failure record against the module's result: kind, option, the message's start, notes.
@pytest.mark.parametrize('rc, out, kind, option, starts, notes', [
    (2, record('refused-by-rules', '--number1 takes at most 16 characters', 'number1'),
     'refused-by-rules', 'number1', 'number1: --number1 takes', []),
    # The same refusal in other words is placed at the same option: nothing reads the words.
    (2, record('usage', 'Zu lang.', 'number1'), 'usage', 'number1', 'number1: Zu lang.', []),
    (2, record('usage', 'unknown switch type', 'switch-type'), 'usage', 'switch_type',
     'switch_type: ', []),
    (2, record('refused-by-rules', 'x', 'link-diagnostics'), 'refused-by-rules',
     'link_diagnostics', 'link_diagnostics: x', []),
    # An option of veltrix-ctl's that the module does not have is no module option.
    (1, record('file-error', 'cannot write', 'output'), 'file-error', None, 'cannot write', []),
    (3, record('port-in-use', 'COM1:  Device already open. Try later.', 'port',
               holder={'pid': 4242, 'program': 'minicom'}),
     'port-in-use', 'port', 'port: COM1:', ['The port is held by minicom (pid 4242).']),
    (3, record('port-in-use', 'busy', holder={'pid': 77, 'program': ''}), 'port-in-use', None,
     'busy', ['The port is held by a program (pid 77).']),
    (3, record('port-not-permitted', 'denied', notes=['Join the group dialout.']),
     'port-not-permitted', None, 'denied', ['Join the group dialout.']),
    (1, '{"command":"debug","line1":null}\n'
     + record('refused-by-modem', 'ERROR', command='AT&Z5='),
     'refused-by-modem', None, 'ERROR', []),
])
def test_a_failure_is_decided_by_its_record(rc, out, kind, option, starts, notes):
    failure = failure_of((rc, out, 'veltrix-ctl: set: whatever the words\n'))
    assert failure['kind'] == kind
    assert failure['option'] == option
    assert failure['msg'].startswith(starts)
    assert failure['notes'] == notes
    assert failure['rc'] == rc
    assert failure['cmd'][0] == '/usr/bin/veltrix-ctl'
    assert failure['stdout'] == out
    # What the module found out before goes with the failure.
    assert failure['changed'] is True


def test_the_command_a_modem_refused_is_returned():
    failure = failure_of((1, record('refused-by-modem', 'ERROR', command='AT&Z5='), ''))
    assert failure['command'] == 'AT&Z5='


@pytest.mark.parametrize('ending', [
    # An older veltrix-ctl: no --dry-run and no record, its words would look like a refusal.
    (2, '', "veltrix-ctl: set: unknown option '--dry-run'; try 'veltrix-ctl --help'\n"),
    (-9, '', ''),
    (1, '{"not": "a failure record"}\n', ''),
    (1, '{"error": "text"}\n', ''),
    (1, '{"error": {"message": "no kind"}}\n', ''),
])
def test_a_failure_without_a_record_says_what_veltrix_ctl_is_needed(ending):
    failure = failure_of(ending)
    assert failure['kind'] is None
    assert failure['option'] is None
    assert 'older than this collection needs' in failure['msg']
    assert failure['rc'] == ending[0]


def test_a_success_without_json_fails():
    failure = failure_of((0, 'Clock: 14:05\n', ''))
    assert failure['msg'] == 'veltrix-ctl set gave no JSON object'


def status(layer1=True, l1=(True, True), l2=(True, True)):
    def line(up):
        return {'layer2': {'text': 'L2 %s' % up[0], 'up': up[0]},
                'layer3': {'text': 'L3 %s' % up[1], 'up': up[1]}, 'done': all(up)}
    return {'command': 'status', 'layer1': {'text': 'Active' if layer1 else 'Deactivated',
                                            'up': layer1},
            'line1': line(l1), 'line2': line(l2)}


@pytest.mark.parametrize('rows, down', [
    (status(layer1=False, l1=(False, False)), 'layer 1 (Deactivated)'),
    (status(l1=(False, False)), 'line 1 layer 2 (L2 False)'),
    (status(l1=(True, False)), 'line 1 layer 3 (L3 False)'),
    (status(l2=(True, False)), 'line 2 layer 3 (L3 False)'),
])
def test_the_first_layer_down_is_named(rows, down):
    assert veltrix_ctl.layer_down(rows) == down


def lines(*records):
    return ''.join(json.dumps(r) + '\n' for r in records)


def test_waiting_follows_status_watch_within_the_time_and_gives_the_last_rows():
    up = status()
    module = RecordingModule({}, (0, lines(status(l1=(False, False)), up), ''))
    assert veltrix_ctl.VeltrixCtl(module).wait_for_lines(30) == up
    assert module.argv == ['/usr/bin/timeout', '--signal=TERM', '30', '/usr/bin/veltrix-ctl',
                           '--json', 'status', '--watch']


@pytest.mark.parametrize('ending, kind, says', [
    # Time out: the rows as they were last, then veltrix-ctl's record of its end.
    ((124, lines(status(l1=(False, False)), status(l2=(True, False)))
      + record('interrupted', 'SIGTERM'), ''),
     'lines-not-up', 'not up 30 s after the write: line 2 layer 3 (L3 False) is down'),
    ((124, lines(status(layer1=False)), ''), 'lines-not-up', 'layer 1 (Deactivated) is down'),
    # The adapter unplugged while waiting is that failure, not a time-out.
    ((1, lines(status(l1=(False, False))) + record('device-error', 'I/O error'), ''),
     'device-error', 'I/O error'),
])
def test_waiting_that_does_not_end_with_the_lines_up_fails(ending, kind, says):
    module = RecordingModule({}, ending)
    ctl = veltrix_ctl.VeltrixCtl(module)
    ctl.context.update(changed=True)
    with pytest.raises(Failed):
        ctl.wait_for_lines(30)
    assert module.failure['kind'] == kind
    assert says in module.failure['msg']
    assert module.failure['changed'] is True


def test_snake_case_renames_members_at_every_depth_and_keeps_values():
    assert veltrix_ctl.snake_case({'switchType': {'code': 4, 'nameText': 'NI1'},
                                   'items': [{'inStep': True}], 'number1': 'aB'}) == {
        'switch_type': {'code': 4, 'name_text': 'NI1'}, 'items': [{'in_step': True}],
        'number1': 'aB'}
