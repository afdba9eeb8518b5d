# veltrix-ctl run for the modules of this collection: found on PATH, given an argument list
# (never a shell), its one JSON line read. The modem's rules live in veltrix-ctl alone; a failure
# ends the module with veltrix-ctl's own message and exit status.
# Copyright: 2026 Veltrix Developers; MIT (Expat) licence.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

# The options every module of the collection takes to name the modem.
TARGET_ARGUMENT_SPEC = dict(
    modem=dict(type='str'),
    port=dict(type='str'),
)
TARGET_EXCLUSIVE = [('modem', 'port')]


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

    def run(self, command, *arguments):
        """The command's JSON object; on a failure the module fails, here."""
        argv = [self.path] + self.target + ['--json', command] + list(arguments)
        rc, out, err = self.module.run_command(argv)
        if rc != 0:
            # One line, as veltrix-ctl says it; several (a refused probe, then its verdict) in turn.
            lines = [line.strip() for line in err.splitlines() if line.strip()]
            message = '; '.join(lines) or 'veltrix-ctl %s ended with status %d' % (command, rc)
            self.module.fail_json(msg=message, rc=rc, cmd=argv, stderr=err, **self.context)
        try:
            return json.loads(out)
        except ValueError:
            self.module.fail_json(msg='veltrix-ctl %s gave no JSON object' % command, rc=rc,
                                  cmd=argv, stdout=out, stderr=err, **self.context)
