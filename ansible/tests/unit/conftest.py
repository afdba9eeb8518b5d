# The collection as Python imports it (ansible_collections.veltrix.isdn), from this source tree,
# and a veltrix-ctl that answers each command as a test says.
import atexit
import json
import os
import shutil
import sys
import tempfile

import pytest

_COLLECTION = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
_ROOT = tempfile.mkdtemp(prefix='vx-collections.')
atexit.register(shutil.rmtree, _ROOT, True)
os.makedirs(os.path.join(_ROOT, 'ansible_collections', 'veltrix'))
os.symlink(_COLLECTION, os.path.join(_ROOT, 'ansible_collections', 'veltrix', 'isdn'))
sys.path.insert(0, _ROOT)


class Ended(Exception):
    """The module ended: exit_json or fail_json, with its result."""

    def __init__(self, failed, result):
        Exception.__init__(self, result.get('msg', ''))
        self.failed = failed
        self.result = result


class ScriptedCtl(object):
    """veltrix-ctl's answers by command (the word after --json): (rc, stdout, stderr); what ran
    is kept in argvs."""

    def __init__(self, answers):
        self.answers = answers
        self.argvs = []

    def __call__(self, argv):
        self.argvs.append(argv)
        command = argv[argv.index('--json') + 1]
        answer = self.answers[command]
        return answer(argv) if callable(answer) else answer

    def commands(self):
        return [' '.join(argv[argv.index('--json') + 1:]) for argv in self.argvs]


@pytest.fixture
def run_module(monkeypatch):
    """run_module(main, params, answers): the module's main() with these parameters against a
    scripted veltrix-ctl; gives (Ended, ScriptedCtl)."""
    from ansible.module_utils import basic
    from ansible.module_utils.common import warnings

    def run(main, params, answers, check_mode=False, diff=False):
        ctl = ScriptedCtl(answers)
        args = dict(params, _ansible_check_mode=check_mode, _ansible_diff=diff)
        monkeypatch.setattr(basic, '_ANSIBLE_ARGS',
                            json.dumps({'ANSIBLE_MODULE_ARGS': args}).encode())
        monkeypatch.setattr(warnings, '_global_warnings', [])
        monkeypatch.setattr(basic.AnsibleModule, 'run_command',
                            lambda self, argv, **kwargs: ctl(argv))
        monkeypatch.setattr(basic.AnsibleModule, 'get_bin_path',
                            lambda self, name, required=False: '/usr/bin/' + name)

        def end(failed):
            def ending(self, **result):
                result['warnings'] = list(warnings.get_warning_messages())
                raise Ended(failed, result)
            return ending
        monkeypatch.setattr(basic.AnsibleModule, 'exit_json', end(False))
        monkeypatch.setattr(basic.AnsibleModule, 'fail_json', end(True))
        with pytest.raises(Ended) as ended:
            main()
        return ended.value, ctl
    return run
