"""The runner that gives each console test a process group and a scratch folder of its own:
whatever way the test ends, nothing it started is left running and its folder is gone."""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))

# A test that leaves a process in a session of its own (as a program the console runs on a
# terminal has), one that ignores SIGTERM, and a file in its scratch folder, then waits.
LEAVER = """
import os, signal, subprocess, sys, time
sys.path.insert(0, {here!r})
from isolated import run_isolated

def main():
    with open(os.path.join(os.environ["VX_SCRATCH"], "profile"), "w") as f:
        f.write("x")
    subprocess.Popen(["sleep", "300"], start_new_session=True)
    subprocess.Popen([sys.executable, "-c",
                      "import signal, time; signal.signal(signal.SIGTERM, signal.SIG_IGN); time.sleep(300)"])
    print(os.environ["VX_SCRATCH"], flush=True)
    if {finish!r}:
        return 0
    time.sleep(300)

sys.exit(run_isolated(main))
"""


class IsolatedTest(unittest.TestCase):
    def run_leaver(self, bound, finish=False, signal_after=None):
        """(exit status, scratch folder, marker) of a leaving test run under the runner."""
        script = os.path.join(self.work, "leaver.py")
        with open(script, "w") as f:
            f.write(LEAVER.format(here=HERE, finish=finish))
        env = {k: v for k, v in os.environ.items() if k != "VX_SCRATCH"}
        env["VX_TEST_SECONDS"] = str(bound)
        runner = subprocess.Popen([sys.executable, script], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  text=True, env=env)
        scratch = runner.stdout.readline().strip()
        if signal_after is not None:
            time.sleep(signal_after)
            runner.send_signal(signal.SIGTERM)
        # A process left behind would hold the pipes open: bounded.
        _, self.stderr = runner.communicate(timeout=30)
        return runner.returncode, scratch

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="vx-isolated.")
        self.addCleanup(os.rmdir, self.work)
        self.addCleanup(os.remove, os.path.join(self.work, "leaver.py"))

    def carriers(self, scratch):
        marker = f"VX_SCRATCH={scratch}".encode()
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    if marker in f.read().split(b"\0"):
                        found.append(pid)
            except OSError:
                pass
        return found

    def test_nothing_is_left_however_the_test_ends(self):
        cases = [
            # how it ends: bound (s), the test returns, SIGTERM to the runner after (s), status
            ("past its bound", 1.5, False, None, 1),
            ("asked to end", 60, False, 1.0, 1),
            ("by itself", 60, True, None, 0),
        ]
        for how, bound, finish, signal_after, status in cases:
            with self.subTest(how=how):
                got, scratch = self.run_leaver(bound, finish, signal_after)
                self.assertTrue(scratch.startswith(tempfile.gettempdir()), scratch)
                self.assertEqual(got, status, self.stderr)
                self.assertEqual(self.carriers(scratch), [])
                self.assertFalse(os.path.exists(scratch))
                # What ran outside the group is named.
                self.assertIn("sleep 300", self.stderr)


if __name__ == "__main__":
    unittest.main()
