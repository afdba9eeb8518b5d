#!/usr/bin/env python3
"""session_bench.py BINDIR [--seconds N] [--keep]: the user-facing figures of a whole session.

Runs veltrix-panel in a detached 80 x 24 tmux terminal (its own server socket) against
veltrix-sim on a pseudo-terminal, as a person would use it, and measures:
- the idle CPU of every page while nobody touches it (the process's run time from
  /proc/PID/schedstat over N seconds), and of dialog(1) (a message box and a gauge) and
  minicom waiting in the same kind of terminal;
- key to action and click to action: Space, and a mouse click, on Run until the modem has the
  dial command;
- the dump: from a click on Dump until LINKDIAG.TXT is in place, against its wire bound: every
  continuation character the modem received, one pacing delay each, plus the time the command
  lines and what the modem must send after the last character of each command take at the
  line's speed;
- the Port Monitor with a line down (the network refuses the SPIDs, so it polls for ever),
  against `veltrix-ctl status --watch` doing the same exchanges on the same kind of line;
- the peak RSS of the whole session.
Prints one JSON object. Whatever it started is ended on every way out; --keep leaves the
scratch folder (transcripts, hive, dump) for a look.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

PAGES = ["Switch Type and Numbers", "Port Monitor", "Date and Time", "Diagnostics", "About"]
PACE_MS = 5  # the link's pacing delay


class Failure(Exception):
    pass


class Terminal:
    """A tmux server of our own with one 80 x 24 window running one program."""

    count = 0

    def __init__(self, name, command, env):
        Terminal.count += 1
        self.socket = f"vx-bench-{name}-{os.getpid()}-{Terminal.count}"
        envs = [f"{k}={v}" for k, v in env.items()]
        # exec: the pane's process is the program itself.
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "vx", "-x", "80", "-y", "24",
                  "exec env " + " ".join(envs) + " " + command)
        self.pid = int(self.tmux("display-message", "-p", "-t", "vx", "#{pane_pid}").strip())

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, *args], check=True, capture_output=True,
                              text=True).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "vx")

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "vx", *keys)

    def click(self, col, row):
        # X10 mouse reports: press, then release, of the first button.
        press = [0x1B, 0x5B, 0x4D, 32 + 0, 33 + col, 33 + row]
        release = [0x1B, 0x5B, 0x4D, 32 + 3, 33 + col, 33 + row]
        self.tmux("send-keys", "-t", "vx", "-H", *[f"{b:02x}" for b in press + release])

    def await_text(self, text, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if text in self.screen():
                return
            time.sleep(0.05)
        raise Failure(f"the screen never showed {text!r}:\n{self.screen()}")

    def find(self, text):
        for row, line in enumerate(self.screen().splitlines()):
            col = line.find(text)
            if col >= 0:
                return col, row
        raise Failure(f"no {text!r} on the screen")

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


def run_time_s(pid):
    with open(f"/proc/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e9


def idle_cpu_per_minute(pid, seconds):
    """CPU-seconds per minute the process uses while nothing happens."""
    before = run_time_s(pid)
    time.sleep(seconds)
    return (run_time_s(pid) - before) * 60.0 / seconds


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return None


def transcript_lines(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("latin-1").splitlines()
    except FileNotFoundError:
        return []


def wait_for_command(transcript, command, seen, t0, seconds=10):
    """Seconds since t0 until the modem has the command line for the (seen + 1)th time, polling
    every 0.5 ms."""
    needle = f' line "{command}"'
    while time.monotonic() - t0 < seconds:
        if sum(needle in line for line in transcript_lines(transcript)) > seen:
            return time.monotonic() - t0
        time.sleep(0.0005)
    raise Failure(f"the modem never got {command}")


class Simulator:
    def __init__(self, bindir, work, name, *options):
        # A name of its own: ports are locked by name, and other runs may use ttyVX0.
        self.link = os.path.join(work, f"tty{name}B{os.getpid()}")
        self.transcript = os.path.join(work, f"{name}.log")
        self.proc = subprocess.Popen(
            [os.path.join(bindir, "veltrix-sim"), "--link", self.link, "--state",
             os.path.join(work, f"{name}.state"), "--transcript", self.transcript, "--no-stdin",
             *options],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.exists(self.link):
                return
            time.sleep(0.025)
        raise Failure("the simulator did not start")

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def open_sheet(bindir, work, sim):
    """veltrix-panel in a terminal of its own with the simulator's modem installed, on the first
    page of the sheet."""
    registry = os.path.join(work, f"{os.path.basename(sim.link)}.reg")
    env = {"VELTRIX_REGISTRY": registry, "VELTRIX_WINDIR": work, "LANG": "C.UTF-8"}
    subprocess.run([os.path.join(bindir, "veltrix-modem"), "add", "--model",
                    "Veltrix Server Modem (simulated)", "--port", sim.link], check=True,
                   env={**os.environ, **env}, capture_output=True)
    term = Terminal("panel", os.path.join(bindir, "veltrix-panel"), env)
    try:
        term.await_text("Veltrix Control Panel")
        term.keys("Enter")
        term.await_text("Select Veltrix Server Modem to configure:")
        term.keys("Enter")
        term.await_text("[Switch Type and Numbers]")
    except Failure:
        term.close()
        raise
    return term


def wire_bound_s(lines):
    """The least time the dump's exchanges take on the wire, from the modem's transcript of
    them. Each command: its line at the line's speed, then the longer of its pacing (a delay
    before every continuation character: they come alone, or together when the modem read
    late) with what the modem sent after the last character it received, and all that the
    modem sent for the command, at the line's speed."""
    commands = []  # [line bytes, continuations, bytes sent, bytes sent after the last received]
    speed = 115200
    for line in lines:
        m = re.match(r"\d+ (rx|tx) (\d+) \"(.*)\"$", line)
        if not m:
            continue
        speed = int(m.group(2))
        size = len(re.sub(r"\\x[0-9a-fA-F]{2}|\\.", "_", m.group(3)))  # an escape is one byte
        if m.group(1) == "tx":
            if commands:
                commands[-1][2] += size
                commands[-1][3] += size
        elif re.fullmatch(r"(?:\\r| )+", m.group(3)) and commands:  # CR is written as \r
            commands[-1][1] += size
            commands[-1][3] = 0
        else:
            commands.append([size, 0, 0, 0])
    byte_s = 10.0 / speed
    return sum(line * byte_s + max(paced * PACE_MS / 1000.0 + after * byte_s, sent * byte_s)
               for line, paced, sent, after in commands)


def port_monitor_line_down(bindir, work, seconds, results):
    """The Port Monitor polling a line that stays down, and veltrix-ctl doing the same."""
    sim = Simulator(bindir, work, "LD0", "--wrong-spid")
    term = None
    try:
        term = open_sheet(bindir, work, sim)
        term.keys("C-NPage")
        term.await_text("[Port Monitor]")
        term.await_text("EPID not received")
        time.sleep(1.0)
        results["port_monitor_line_down_cpu_per_min"] = idle_cpu_per_minute(term.pid, seconds)
    finally:
        if term:
            term.close()
        sim.close()
    sim = Simulator(bindir, work, "LD1", "--wrong-spid")
    ctl = None
    try:
        ctl = subprocess.Popen([os.path.join(bindir, "veltrix-ctl"), "--port", sim.link, "status",
                                "--watch"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        if ctl.poll() is not None:
            raise Failure("veltrix-ctl status --watch ended")
        results["port_status_watch_cpu_per_min"] = idle_cpu_per_minute(ctl.pid, seconds)
    finally:
        if ctl:
            ctl.terminate()
            ctl.wait()
        sim.close()


def session(bindir, work, seconds, results):
    sim = Simulator(bindir, work, "VX0")
    term = None
    try:
        term = open_sheet(bindir, work, sim)
        idle = {}
        for i, page in enumerate(PAGES):
            if i > 0:
                term.keys("C-NPage")
            term.await_text(f"[{page}]")
            time.sleep(1.0)  # the page's first refresh
            idle[page] = idle_cpu_per_minute(term.pid, seconds)
        results["idle_cpu_per_min"] = idle

        # Back to Diagnostics, the focus on the tab strip: Tab to Run, Tab to the number box.
        term.keys("C-PgUp")
        term.await_text("[Diagnostics]")
        term.keys("Tab", "Tab", "5551236", "BTab")
        time.sleep(0.3)
        keys, clicks = [], []
        dials = 0
        for _ in range(3):
            t0 = time.monotonic()
            term.keys("Space")
            keys.append(wait_for_command(sim.transcript, "ATD5551236", dials, t0))
            dials += 1
            term.await_text("Test Pass.", 30)
            time.sleep(0.3)
            col, row = term.find("Run ]")
            t0 = time.monotonic()
            term.click(col, row)
            clicks.append(wait_for_command(sim.transcript, "ATD5551236", dials, t0))
            dials += 1
            term.await_text("Test Pass.", 30)
            time.sleep(0.3)
        results["key_to_action_ms"] = 1000 * sorted(keys)[len(keys) // 2]
        results["click_to_action_ms"] = 1000 * sorted(clicks)[len(clicks) // 2]

        # The dump, started with a click on its button.
        dump = os.path.join(work, "LINKDIAG.TXT")
        col, row = term.find("Dump ]")
        before = len(transcript_lines(sim.transcript))
        t0 = time.monotonic()
        term.click(col, row)
        while not os.path.exists(dump):
            if time.monotonic() - t0 > 60:
                raise Failure("no dump file")
            time.sleep(0.0005)
        wall = time.monotonic() - t0
        lines = transcript_lines(sim.transcript)[before:]
        # The modem's side: from the first byte of the dump it received to the last it sent
        # (the transcript's times are milliseconds).
        times = [int(line.split()[0]) for line in lines if re.match(r"\d+ (rx|tx) ", line)]
        results["dump_wall_s"] = wall
        results["dump_modem_side_s"] = (times[-1] - times[0]) / 1000.0 if times else None
        results["dump_wire_bound_s"] = wire_bound_s(lines)
        time.sleep(0.5)
        results["peak_rss_mb"] = peak_rss_mb(term.pid)
    finally:
        if term:
            term.close()
        sim.close()


def peers(bindir, work, seconds, results):
    idle = {}
    if shutil.which("dialog"):
        for name, command in [("dialog --msgbox", "dialog --msgbox 'Settings stored in the modem.' 8 40"),
                              ("dialog --gauge", "sh -c 'sleep 100000 | dialog --gauge Dumping 8 40 40'")]:
            term = Terminal("dialog", command, {"LANG": "C.UTF-8", "TERM": "tmux-256color"})
            try:
                time.sleep(1.0)
                pid = term.pid
                if "gauge" in name:  # the dialog behind the pipe, not the shell
                    pid = int(subprocess.run(["pgrep", "-P", str(term.pid), "-x", "dialog"],
                                             capture_output=True, text=True).stdout.split()[0])
                idle[name] = idle_cpu_per_minute(pid, seconds)
            finally:
                term.close()
    if shutil.which("minicom"):
        sim = Simulator(bindir, work, "MC0")
        term = Terminal("minicom", f"minicom -o -D {sim.link}", {"LANG": "C.UTF-8"})
        try:
            time.sleep(1.0)
            idle["minicom"] = idle_cpu_per_minute(term.pid, seconds)
        finally:
            term.close()
            sim.close()
    results["peer_idle_cpu_per_min"] = idle


def main():
    bindir = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[sys.argv.index("--seconds") + 1]) if "--seconds" in sys.argv else 10.0
    work = tempfile.mkdtemp(prefix="vx-bench.")
    results = {}
    try:
        session(bindir, work, seconds, results)
        port_monitor_line_down(bindir, work, seconds, results)
        peers(bindir, work, seconds, results)
    except Failure as e:
        print(f"session_bench: {e}", file=sys.stderr)
        return 1
    finally:
        if "--keep" in sys.argv:
            print(f"session_bench: kept {work}", file=sys.stderr)
        else:
            shutil.rmtree(work, ignore_errors=True)
    print(json.dumps(results, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
