#!/usr/bin/python3
"""switch_type_copies_test.py VELTRIX_CTL MANUAL ANSIBLE_MODULE: the texts that list the switch
types for people (veltrix-ctl --help, its manual page, the collection's documentation) list
those veltrix-ctl types gives, with their codes, in its order."""
import json
import re
import subprocess
import sys


def normalised(text):
    """The text as it reads: roff's escaped hyphens and C() markup gone, blanks as one."""
    text = text.replace("\\-", "-")
    text = re.sub(r"C\(([^)]*)\)", r"\1", text)
    return " ".join(text.split())


def main(ctl, manual, module):
    types = json.loads(subprocess.run([ctl, "--json", "types"], check=True,
                                      capture_output=True, text=True).stdout)["types"]
    listed = ", ".join(f"{t['short']} ({t['code']})" for t in types)
    copies = {
        "veltrix-ctl --help": subprocess.run([ctl, "--help"], check=True, capture_output=True,
                                             text=True).stdout,
        manual: open(manual).read(),
        module: open(module).read(),
    }
    bad = 0
    for name, text in copies.items():
        if listed not in normalised(text):
            print(f"FAIL: {name} does not list the switch types as veltrix-ctl types does: {listed}")
            bad = 1
    if bad == 0:
        print(f"PASS: {len(copies)} copies list {len(types)} types")
    return bad


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
