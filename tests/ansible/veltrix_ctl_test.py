"""The collection's veltrix-ctl runner against a module that records what it is asked to do:
the argument list it runs, and how each ending of veltrix-ctl becomes the module's result."""

import importlib.machinery
import sys
import types
import unittest

# The runner is loaded from the file named on the command line, not from an installed collection.
_loader = importlib.machinery.SourceFileLoader('veltrix_ctl', sys.argv.pop(1))
veltrix_ctl = types.ModuleType(_loader.name)
_loader.exec_module(veltrix_ctl)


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


class Runner(unittest.TestCase):
    def test_the_modem_is_named_by_model_or_port_before_the_command(self):
        cases = [
            ({}, ['/usr/bin/veltrix-ctl', '--json', 'show']),
            ({'modem': 'Büro-Modem'}, ['/usr/bin/veltrix-ctl', '--modem', 'Büro-Modem', '--json', 'show']),
            ({'port': '/dev/ttyUSB0'}, ['/usr/bin/veltrix-ctl', '--port', '/dev/ttyUSB0', '--json', 'show']),
        ]
        for params, argv in cases:
            module = RecordingModule(params, (0, '{"command":"show"}\n', ''))
            self.assertEqual(veltrix_ctl.VeltrixCtl(module).run('show'), {'command': 'show'})
            self.assertEqual(module.argv, argv)

    def test_each_failure_is_veltrix_ctls_message_and_status(self):
        cases = [
            ((3, '', 'veltrix-ctl: show: COM1: Device already open. Try later.\n'),
             'veltrix-ctl: show: COM1: Device already open. Try later.', [], 3),
            # A refused probe, then its verdict: the first line is the message, nothing is lost.
            ((1, '', 'veltrix-ctl: clock: AT+IH?: Modem failed to respond.\n\n'
                     'veltrix-ctl: clock: the modem has no clock\n'),
             'veltrix-ctl: clock: AT+IH?: Modem failed to respond.',
             ['veltrix-ctl: clock: the modem has no clock'], 1),
            ((130, '', ''), 'veltrix-ctl clock ended with status 130', [], 130),
            ((0, 'Clock: 14:05\n', ''), 'veltrix-ctl clock gave no JSON object', None, 0),
        ]
        for ending, message, notes, status in cases:
            module = RecordingModule({}, ending)
            ctl = veltrix_ctl.VeltrixCtl(module)
            ctl.context.update(changed=True)
            with self.assertRaises(Failed):
                ctl.run('clock')
            self.assertEqual(module.failure['msg'], message)
            self.assertEqual(module.failure.get('notes'), notes)
            self.assertEqual(module.failure['rc'], status)
            # What the module found out before goes with the failure.
            self.assertTrue(module.failure['changed'])


if __name__ == '__main__':
    unittest.main()
