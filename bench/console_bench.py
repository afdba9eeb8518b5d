#!/usr/bin/python3
"""The web console page's costs, against veltrix-sim, in headless Chromium.

    bench/console_bench.py BUILDDIR [--opens N] [--idle SECONDS]

- open: from asking the browser for the page to the settings shown (the page's state "ready"),
  N times in one browser (the median, the fastest and the slowest). Each open runs
  veltrix-ctl modems, types and show against the simulator.
- login: in the whole web console (a user made for the bench, a member of dialout), from the
  login form sent at the page's address to the settings shown, N times; and from a click on
  the page in the shell's menu (coming from the Overview, right after a login) to the settings
  shown, N times. Needs root (the user is made and removed).
- idle: the Port Monitor shown on a device whose lines never finish coming up (the network
  refuses the SPIDs), so that its one status --watch keeps polling; the processor time of
  veltrix-ctl, cockpit-bridge with cockpit-ws, Chromium and the simulator over SECONDS, given as
  processor seconds per minute of wall time; then veltrix-ctl status --watch alone on the same
  device for as long, against which the whole chain is measured.

It uses the browser tests' fixture (tests/cockpit/console.py) and needs what they need.
"""

import argparse
import os
import statistics
import subprocess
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


def summary(times):
    return (f"median {statistics.median(times) * 1000:.0f} ms, fastest {min(times) * 1000:.0f} ms, "
            f"slowest {max(times) * 1000:.0f} ms ({len(times)} runs)")


def in_the_shell(console, opens):
    from selenium.webdriver.common.by import By
    from console import wait_for
    c = console.Console("login", login=True, groups=["dialout"])
    try:
        logins, clicks = [], []
        for _ in range(opens):
            c.driver.switch_to.default_content()
            c.driver.delete_all_cookies()
            c.url = f"http://127.0.0.1:{c.port}/veltrix"
            start = time.monotonic()
            c.log_in()
            c.enter_page()
            c.await_state("settings", "ready")
            logins.append(time.monotonic() - start)
            c.driver.switch_to.default_content()
            c.driver.delete_all_cookies()
            c.url = f"http://127.0.0.1:{c.port}/system"
            c.log_in()
            entry = wait_for(lambda: c.driver.find_elements(By.CSS_SELECTOR, "a[href='/veltrix']"), "the menu")[0]
            wait_for(lambda: c.driver.find_elements(By.CSS_SELECTOR, "iframe[name='cockpit1:localhost/system']"),
                     "the Overview")
            start = time.monotonic()
            entry.click()
            c.enter_page()
            c.await_state("settings", "ready")
            clicks.append(time.monotonic() - start)
        print(f"login to values shown: {summary(logins)}")
        print(f"menu click to values shown: {summary(clicks)}")
    finally:
        c.close()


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
        print(f"open to values shown: {summary(times)}")
    finally:
        c.close()

    if os.geteuid() == 0:
        in_the_shell(console, args.opens)
    else:
        print("login and menu click: left out (needs root to make the user)")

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
        chain = 0
        for name, pids in groups.items():
            used = (cpu_seconds(pids) - before[name]) * 60 / wall
            chain += used
            print(f"  {name:32} {used:6.2f}")
        print(f"  {'the whole chain':32} {chain:6.2f}")
        # The same watch without the web console, on the same device.
        c.tab("diagnostics")
        c.await_state("monitor", "stopped")
        wait_for_end = time.monotonic() + 10
        while c.ctl_processes("status", "--watch") and time.monotonic() < wait_for_end:
            time.sleep(0.05)
        sim_before = cpu_seconds({c.sim.pid})
        alone = subprocess.Popen([os.path.join(build, "bin", "veltrix-ctl"), "--json", "status", "--watch"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=c.env)
        start = time.monotonic()
        polls = c.commands_received().count("ATI14")
        time.sleep(args.idle)
        used = cpu_seconds({alone.pid})
        wall = time.monotonic() - start
        sim = cpu_seconds({c.sim.pid}) - sim_before
        polls = c.commands_received().count("ATI14") - polls
        alone.terminate()
        alone.wait(10)
        print(f"veltrix-ctl status --watch alone, {wall:.0f} s, {polls} polls; processor seconds per minute:")
        print(f"  {'veltrix-ctl status --watch':32} {used * 60 / wall:6.2f}")
        print(f"  {'veltrix-sim':32} {sim * 60 / wall:6.2f}")
        print(f"  {'both':32} {(used + sim) * 60 / wall:6.2f}")
    finally:
        c.close()


if __name__ == "__main__":
    main()
