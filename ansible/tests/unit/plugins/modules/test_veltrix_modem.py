"""The modules' decisions against a scripted veltrix-ctl: what they run, when they write, and
what they return."""

import json

import pytest

from ansible_collections.veltrix.isdn.plugins.modules import (
    veltrix_modem, veltrix_modem_info, veltrix_modems_info)

MODEM = {'model': 'Veltrix Server Modem', 'port': 'COM1'}
SETTINGS = {'switchType': {'code': 128, 'name': 'DSS1: Euro-ISDN'}, 'number1': '4930123456',
            'spid1': '', 'number2': '', 'spid2': '', 'pointToPoint': False,
            'linkDiagnostics': False}
SHOWN = dict(SETTINGS, command='show', modem=MODEM, identity='Veltrix Server Modem 2.14')
UP = {'command': 'status', 'modem': MODEM, 'layer1': {'text': 'Active', 'up': True},
      'line1': {'layer2': {'text': 'a', 'up': True}, 'layer3': {'text': 'b', 'up': True},
                'done': True},
      'line2': {'layer2': {'text': 'a', 'up': True}, 'layer3': {'text': 'b', 'up': True},
                'done': True}}
CLOCK = {'time': '14:05:00', 'day': '02', 'month': 'March'}


def ok(record):
    return (0, json.dumps(record) + '\n', '')


def failed(rc, kind, field=None):
    return (rc, json.dumps({'error': {'kind': kind, 'message': 'm', 'notes': [], 'field': field,
                                      'command': None, 'holder': None}}) + '\n', 'm\n')


IN_STEP = {'command': 'clock', 'set': False, 'clock': CLOCK, 'inStep': True}


def answers(changed, clock=ok(IN_STEP)):
    planned = dict(SETTINGS, command='set', modem=MODEM, changed=changed)
    return {'show': ok(SHOWN), 'set': ok(planned), 'clock': clock, 'status': ok(UP)}


@pytest.mark.parametrize('value', [50674039, 4930123456, 1.5, True, ['1']])
def test_a_number_or_spid_that_is_no_string_is_refused_before_veltrix_ctl_runs(run_module, value):
    for option in ('number1', 'spid1', 'number2', 'spid2'):
        ended, ctl = run_module(veltrix_modem.main, {option: value}, answers(True))
        assert ended.failed
        assert ended.result['option'] == option
        assert ended.result['msg'].startswith(option + ' takes a string: quote it')
        assert ctl.argvs == []


def test_strings_go_to_veltrix_ctl_as_given(run_module):
    ended, ctl = run_module(veltrix_modem.main, {'number1': '030 123-4567', 'spid1': ''},
                            answers(False))
    assert not ended.failed, ended.result
    assert ctl.commands() == ['show --no-clock',
                              'set --dry-run --number1 030 123-4567 --spid1 ']


@pytest.mark.parametrize('changed, check_mode, writes', [
    (False, False, []),
    (True, True, []),
    (True, False, ['set --number1 4930123456']),
])
def test_it_writes_only_what_the_dry_run_calls_a_change(run_module, changed, check_mode, writes):
    ended, ctl = run_module(veltrix_modem.main, {'number1': '4930123456'}, answers(changed),
                            check_mode=check_mode)
    assert not ended.failed, ended.result
    assert ended.result['changed'] == changed
    assert ctl.commands()[2:] == writes


@pytest.mark.parametrize('params, changed, waits', [
    ({'number1': '1', 'wait': True, 'wait_timeout': 45}, True, True),
    ({'number1': '1', 'wait': True}, False, False),
    ({'number1': '1'}, True, False),
])
def test_it_waits_for_the_lines_only_after_a_write_when_asked(run_module, params, changed, waits):
    ended, ctl = run_module(veltrix_modem.main, params, answers(changed))
    assert not ended.failed, ended.result
    assert ('status' in ended.result) == waits
    watched = [argv for argv in ctl.argvs if 'status' in argv]
    assert watched == ([['/usr/bin/timeout', '--signal=TERM', str(params.get('wait_timeout', 120)),
                         '/usr/bin/veltrix-ctl', '--json', 'status', '--watch']] if waits else [])


def test_a_model_without_a_clock_warns_and_still_gets_its_settings(run_module):
    ended, ctl = run_module(veltrix_modem.main, {'number1': '1', 'clock': 'sync'},
                            answers(True, clock=failed(1, 'no-clock')))
    assert not ended.failed, ended.result
    assert ended.result['clock'] is None
    assert ended.result['changed']
    assert 'set --number1 1' in ctl.commands()
    assert 'clock --set' not in ctl.commands()
    assert 'clock_in_step' not in ended.result['after']
    assert ended.result['warnings'] == ['COM1 has no clock: clock=sync leaves it']


def test_another_clock_failure_fails_before_any_write(run_module):
    ended, ctl = run_module(veltrix_modem.main, {'number1': '1', 'clock': 'sync'},
                            answers(True, clock=failed(1, 'no-answer')))
    assert ended.failed
    assert ended.result['kind'] == 'no-answer'
    assert not ended.result['changed']
    assert [c for c in ctl.commands() if c.startswith('set') and '--dry-run' not in c] == []


def test_a_clock_out_of_step_is_set_and_its_reading_returned(run_module):
    late = ok(dict(IN_STEP, inStep=False))
    answer = {'clock': lambda argv: ok(dict(IN_STEP, set=True)) if '--set' in argv else late}
    # Setting the clock takes no line down: nothing to wait for.
    ended, ctl = run_module(veltrix_modem.main, {'clock': 'sync', 'wait': True},
                            dict(answers(False), **answer))
    assert ended.result['changed']
    assert 'status' not in ended.result
    assert ended.result['before']['clock_in_step'] is False
    assert ended.result['after']['clock_in_step'] is True
    assert ended.result['clock'] == CLOCK
    assert ctl.commands()[-1] == 'clock --set'


def test_a_failed_write_returns_what_was_read_and_planned(run_module):
    answer = {'set': lambda argv: ok(dict(SETTINGS, command='set', modem=MODEM, changed=True))
              if '--dry-run' in argv else failed(1, 'refused-by-modem')}
    ended, _ = run_module(veltrix_modem.main, {'number1': '1'}, dict(answers(True), **answer))
    assert ended.failed
    assert ended.result['changed']
    assert ended.result['modem'] == MODEM
    assert ended.result['before']['number1'] == '4930123456'
    assert 'after' in ended.result and 'cmd' in ended.result and 'stdout' in ended.result


# A clock out of step whose setting then fails.
SETTING_FAILS = {'clock': lambda argv: failed(1, 'no-answer') if '--set' in argv
                 else ok(dict(IN_STEP, inStep=False))}


@pytest.mark.parametrize('params, answer', [
    ({'number1': '1', 'clock': 'sync'}, SETTING_FAILS),
    ({'clock': 'sync'}, SETTING_FAILS),
    ({'number1': '1', 'wait': True}, {'status': failed(1, 'no-answer')}),
], ids=['clock-after-set', 'clock-alone', 'wait'])
def test_a_failure_after_the_first_write_says_the_modem_changed(run_module, params, answer):
    ended, ctl = run_module(veltrix_modem.main, params,
                            dict(answers('number1' in params), **answer))
    assert ended.failed
    assert ended.result['kind'] == 'no-answer'
    assert ended.result['changed']
    assert ctl.commands()[-1].startswith(('clock --set', 'status --watch'))


def test_the_diff_is_headed_by_the_host_the_modem_and_its_port(run_module, monkeypatch):
    monkeypatch.setattr(veltrix_modem.socket, 'gethostname', lambda: 'berlin')
    ended, _ = run_module(veltrix_modem.main, {'number1': '1'}, answers(True), diff=True)
    header = 'berlin: Veltrix Server Modem on COM1'
    assert ended.result['diff']['before_header'] == header
    assert ended.result['diff']['after_header'] == header


@pytest.mark.parametrize('params, show', [
    ({}, 'show --no-clock'),
    ({'clock': True}, 'show'),
    ({'port': '/dev/ttyUSB1'}, 'show --no-clock'),
])
def test_the_reading_is_plain_snake_case_results_without_facts(run_module, params, show):
    shown = dict(SHOWN, clock=None) if params.get('clock') else SHOWN
    ended, ctl = run_module(veltrix_modem_info.main, params, {'show': ok(shown), 'status': ok(UP)})
    assert not ended.failed, ended.result
    assert ctl.commands() == [show, 'status']
    assert 'ansible_facts' not in ended.result
    assert ended.result['settings'] == {
        'switch_type': {'code': 128, 'name': 'DSS1: Euro-ISDN'}, 'number1': '4930123456',
        'spid1': '', 'number2': '', 'spid2': '', 'point_to_point': False,
        'link_diagnostics': False}
    assert ended.result['status'] == {key: UP[key] for key in ('layer1', 'line1', 'line2')}
    assert ended.result['identity'] == 'Veltrix Server Modem 2.14'
    assert ('clock' in ended.result) == bool(params.get('clock'))
    if params.get('port'):
        assert ctl.argvs[0][1:3] == ['--port', '/dev/ttyUSB1']


def test_the_modems_are_listed_as_veltrix_ctl_lists_them(run_module):
    listed = [{'key': '0000', 'model': 'A', 'port': 'COM1', 'selected': False},
              {'key': '0001', 'model': 'A', 'port': 'COM2', 'selected': True}]
    ended, ctl = run_module(veltrix_modems_info.main, {},
                            {'modems': ok({'command': 'modems', 'modems': listed})})
    assert ended.result == {'changed': False, 'modems': listed, 'warnings': []}
    assert ctl.commands() == ['modems']


@pytest.mark.parametrize('option, flag', [('number2', '--number2'), ('spid1', '--spid1'),
                                          ('spid2', '--spid2')])
def test_an_empty_text_clears_its_field(run_module, option, flag):
    ended, ctl = run_module(veltrix_modem.main, {option: ''}, answers(True))
    assert not ended.failed, ended.result
    assert ctl.commands() == ['show --no-clock', 'set --dry-run %s ' % flag, 'set %s ' % flag]


def test_check_mode_says_the_clock_would_be_in_step_and_sets_nothing(run_module):
    late = ok(dict(IN_STEP, inStep=False))
    ended, ctl = run_module(veltrix_modem.main, {'clock': 'sync'},
                            dict(answers(False), clock=late), check_mode=True)
    assert ended.result['changed']
    assert ended.result['before']['clock_in_step'] is False
    assert ended.result['after']['clock_in_step'] is True
    assert 'clock --set' not in ctl.commands()
