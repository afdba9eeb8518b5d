"""Runs a test program in a process group and a scratch folder of its own, and leaves nothing.

The program runs as a child in a process group of its own with TMPDIR and
VX_SCRATCH at a new folder; everything it starts inherits them. It must end within its bound
(VX_TEST_SECONDS, set a little below ctest's limit, which kills with SIGKILL and so could clean
nothing): past it, or on SIGTERM, SIGINT or SIGHUP, the child gets SIGTERM (its tests fail and
tear down what they started), then its group gets SIGKILL. Last, every process still carrying
this run's VX_SCRATCH (a program the console spawned on a terminal has a session of its own) is
killed and the folder removed. Should this runner itself be killed, the child gets SIGTERM from
the kernel (PR_SET_PDEATHSIG) and tears down the same way.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PR_SET_PDEATHSIG = 1
GRACE_SECONDS = 8


class Ended(Exception):
    """Raised in the child by SIGTERM: the test fails, and its clean-ups run."""


def _end_on_parents_death():
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def _carriers(marker):
    """The pids of the processes whose environment holds marker."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if marker in f.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:
            continue
    return [pid for pid in found if pid != os.getpid()]


def _sweep(group, marker):
    """Ends the group and every carrier of marker; returns those outside the group."""
    deadline = time.monotonic() + 5
    try:
        os.killpg(group, signal.SIGKILL)
        while time.monotonic() < deadline:
            os.killpg(group, 0)
            time.sleep(0.02)
    except ProcessLookupError:
        pass
    left = _carriers(marker)
    named = []
    for pid in left:
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                words = f.read().split(b"\0")
            named.append(f"{pid} {b' '.join(words).decode(errors='replace').strip()}")
        except OSError:
            pass
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    while _carriers(marker) and time.monotonic() < deadline:
        time.sleep(0.05)
    return named


def run_isolated(main):
    """main() in the child; in the runner the child's exit status, after the clean-up."""
    if os.environ.get("VX_SCRATCH"):
        def ended(signum, _frame):
            signal.signal(signum, signal.SIG_IGN)
            raise Ended(f"ended by {signal.Signals(signum).name}")
        for signum in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            signal.signal(signum, ended)
        return main()

    bound = float(os.environ.get("VX_TEST_SECONDS", "0")) or None
    scratch = tempfile.mkdtemp(prefix="vx-test.")
    marker = f"VX_SCRATCH={scratch}".encode()
    # The scratch folder is reached by the users some tests run the console as.
    os.chmod(scratch, 0o755)
    # A group of its own but not a session: a session leader would make the first terminal
    # it opens (a modem's pseudo-terminal) its controlling one, and get its hang-up.
    child = subprocess.Popen([sys.executable, *sys.argv], process_group=0,
                             preexec_fn=_end_on_parents_death,
                             env=dict(os.environ, VX_SCRATCH=scratch, TMPDIR=scratch))
    stop = []

    def asked(signum, _frame):
        stop.append(signal.Signals(signum).name)
    for signum in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(signum, asked)

    deadline = None if bound is None else time.monotonic() + bound
    status = None
    try:
        while status is None and not stop and (deadline is None or time.monotonic() < deadline):
            try:
                status = child.wait(0.1)
            except subprocess.TimeoutExpired:
                pass
        if status is None:
            why = stop[0] if stop else f"its bound of {bound:g} s"
            print(f"isolated: ending the test after {why}", file=sys.stderr, flush=True)
            child.send_signal(signal.SIGTERM)
            try:
                child.wait(GRACE_SECONDS)
            except subprocess.TimeoutExpired:
                print("isolated: the test did not end on SIGTERM", file=sys.stderr, flush=True)
            status = 1
    finally:
        killed = _sweep(child.pid, marker)
        shutil.rmtree(scratch, ignore_errors=True)
    if killed:
        print(f"isolated: killed what the test left running: {killed}", file=sys.stderr)
    return status
