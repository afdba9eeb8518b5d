#!/usr/bin/python3
"""The web console page's costs, against veltrix-sim, in headless Chromium.

    bench/console_bench.py BUILDDIR [--opens N] [--idle SECONDS]

- open: from asking the browser for the page to the settings shown (the page's state "ready"),
  N times in one browser (the median, the fastest and the slowest). Each open runs
  veltrix-ctl modems and veltrix-ctl show against the simulator.
- idle: the Port Monitor shown on a device whose lines never finish coming up (the network
  refuses the SPIDs), so that its one status --watch keeps polling; the processor time of
  veltrix-ctl, cockpit-bridge with cockpit-ws, Chromium and the simulator over SECONDS, given as
  processor seconds per minute of wall time.

It uses the browser tests' fixture (tests/cockpit/console.py) and needs what they need.
"""

import argparse
import os
import statistics
import sys
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(TOP, "tests", "cockpit"))

TICKS = os.sysconf("SC_CLK_TCK")


def children():
    """Each process's parent, from /proc."""
    parents = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                parents[int(pid)] = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            pass
    return parents


def tree(root, parents):
    pids = {root}
    grown = True
    while grown:
        grown = False
        for pid, parent in parents.items():
            if parent in pids and pid not in pids:
                pids.add(pid)
                grown = True
    return pids


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / TICKS


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    parser.add_argument("build")
    parser.add_argument("--opens", type=int, default=10)
    parser.add_argument("--idle", type=float, default=30.0)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    os.environ.update(VX_BINDIR=os.path.join(build, "bin"), VX_DATADIR=os.path.join(build, "share"),
                      VX_ARTEFACTS=os.path.join(build, "bench", "console"))
    import console  # the fixture reads the folders above when it is loaded

    c = console.Console("open")
    try:
        times = []
        for _ in range(args.opens):
            start = time.monotonic()
            c.open()
            c.await_state("settings", "ready")
            times.append(time.monotonic() - start)
        print(f"open to values shown: median {statistics.median(times) * 1000:.0f} ms, "
              f"fastest {min(times) * 1000:.0f} ms, slowest {max(times) * 1000:.0f} ms ({args.opens} opens)")
    finally:
        c.close()

    c = console.Console("idle", sim_options=["--wrong-spid"])
    try:
        c.open()
        c.await_state("settings", "ready")
        c.tab("monitor")
        c.await_state("monitor", "watching")
        parents = children()
        ws = c.processes[-1].pid
        browser = c.driver.service.process.pid
        watch = set(c.ctl_processes("status", "--watch"))
        groups = {
            "veltrix-ctl status --watch": watch,
            "cockpit-ws and cockpit-bridge": tree(ws, parents) - watch,
            "Chromium (all its processes)": tree(browser, parents),
            "veltrix-sim": {c.sim.pid},
        }
        before = {name: cpu_seconds(pids) for name, pids in groups.items()}
        start = time.monotonic()
        polls = c.commands_received().count("ATI14")
        time.sleep(args.idle)
        wall = time.monotonic() - start
        polls = c.commands_received().count("ATI14") - polls
        if c.state("monitor") != "watching":
            raise SystemExit(f"the watch did not last: {c.state('monitor')}")
        print(f"idle Port Monitor, {wall:.0f} s, {polls} polls; processor seconds per minute:")
        for name, pids in groups.items():
            print(f"  {name:32} {(cpu_seconds(pids) - before[name]) * 60 / wall:6.2f}")
    finally:
        c.close()


if __name__ == "__main__":
    main()
