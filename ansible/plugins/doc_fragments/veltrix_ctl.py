# What every module of the collection needs on the host, and how it reads: one text for all.
# Copyright: 2026 Veltrix Developers; MIT (Expat) licence.

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r'''
options: {}
notes:
  - Needs C(veltrix-ctl) on the host's PATH (package C(veltrix), of the same version as this
    collection; an older one is told by its missing failure record).
  - C(VELTRIX_REGISTRY) in the task's environment names another registry hive than
    C(/etc/veltrix/system.reg).
author:
  - Veltrix Developers (@veltrix)
'''

    # The modules that only read.
    READS = r'''
attributes:
  check_mode:
    support: full
    description: It only reads.
'''
