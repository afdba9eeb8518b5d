# Copyright: 2026 Veltrix Developers; MIT (Expat) licence.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
module: veltrix_modems_info
short_description: List the Veltrix Server Modems installed on the host
version_added: 1.0.0
description:
  - The modems installed on the host, as C(veltrix-ctl modems) lists them (the panel's
    selection dialog), without opening any port; each one's I(port) addresses it in the other
    modules of this collection.
extends_documentation_fragment:
  - veltrix.isdn.veltrix_ctl
  - veltrix.isdn.veltrix_ctl.reads
seealso:
  - module: veltrix.isdn.veltrix_modem
  - module: veltrix.isdn.veltrix_modem_info
'''

EXAMPLES = r'''
- name: The host's modems
  veltrix.isdn.veltrix_modems_info:
  register: installed

- name: The line status of each
  veltrix.isdn.veltrix_modem_info:
    port: "{{ item.port }}"
  loop: "{{ installed.modems }}"
'''

RETURN = r'''
modems:
  description: The installed modems, sorted by model without regard to case; empty when none is
    installed. C(selected) marks the one used without I(modem) or I(port) where the model is
    the first's.
  returned: success
  type: list
  elements: dict
  sample:
    - {key: "0000", model: Veltrix Server Modem, port: COM1, selected: false}
    - {key: "0001", model: Veltrix Server Modem, port: COM2, selected: true}
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.veltrix.isdn.plugins.module_utils.veltrix_ctl import VeltrixCtl


def main():
    module = AnsibleModule(argument_spec=dict(), supports_check_mode=True)
    module.exit_json(changed=False, modems=VeltrixCtl(module).run('modems')['modems'])


if __name__ == '__main__':
    main()
