#!/usr/bin/env python3
"""table.py LINK.json ENUMERATION.json SESSION.json: the benchmark figures as one Markdown table,
each with what it stands beside, the ratio and its goal, and whether the goal is met, worked out
from the figures."""
import json
import math
import sys

SIZES = [1000, 10000, 50000]
ORDERS = {0: "models in order", 1: "models in random order"}


def benchmarks(path):
    """name -> the median run (or the only one) of a Google Benchmark JSON file."""
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        name = b["run_name"] if "run_name" in b else b["name"]
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            continue
        # "BM_Name/arg/repeats:5/manual_time" -> "BM_Name/arg"
        parts = [p for p in name.split("/") if not p.startswith(("repeats:", "iterations:", "manual_time"))]
        runs["/".join(parts)] = b
    return runs


def us(b):
    """The wall time of one iteration in microseconds."""
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    return b["real_time"] * scale


class Table:
    def __init__(self):
        self.rows = []

    def row(self, figure, ours, beside, ratio, goal, met):
        """met: the verdict, True or False; None when the figure is missing (not met)."""
        verdict = "yes" if met else ("**no** (no figure)" if met is None else "**no**")
        self.rows.append((figure, ours, beside, ratio, goal, verdict))

    def print(self):
        print("| Figure | Ours | Beside it | Ratio | Goal | Met |")
        print("|---|---|---|---|---|---|")
        for r in self.rows:
            print("| " + " | ".join(r) + " |")


def link_rows(t, link):
    ours, floor, chat = link["BM_AtRoundTripOurs"], link["BM_AtRoundTripMinimal"], link["BM_AtRoundTripChat"]
    r = us(ours) / us(floor)
    t.row("AT round trip, wall", f"{us(ours):.1f} µs", f"minimal C {us(floor):.1f} µs; chat {us(chat) / 1000:.1f} ms",
          f"{r:.2f} × floor", "≤ 1.1 × floor", r <= 1.1)
    r = ours["cpu_us"] / floor["cpu_us"]
    t.row("AT round trip, CPU (children included)", f"{ours['cpu_us']:.1f} µs",
          f"minimal C {floor['cpu_us']:.1f} µs; chat {chat['cpu_us'] / 1000:.2f} ms", f"{r:.2f} × floor",
          "≤ 1.2 × floor", r <= 1.2)
    silent, silent_chat = link["BM_SilentWaitCpu"], link["BM_SilentWaitCpuChat"]
    r = f"{silent['cpu_s'] / silent_chat['cpu_s']:.2f} × chat" if silent_chat["cpu_s"] > 0 else ""
    t.row("CPU during a silent wait (its message box included)", f"{1000 * silent['cpu_s']:.2f} ms in {silent['wait_s']:.2f} s",
          f"chat {1000 * silent_chat['cpu_s']:.2f} ms in {silent_chat['wait_s']:.2f} s", r,
          "≤ 0.1 % of a CPU", silent["cpu_share_pct"] <= 0.1)
    writes, pty = link["BM_ContinuationSpacingWrites"], link["BM_ContinuationSpacingPty"]
    t.row("Continuation spacing (5 ms), p99 error as the link writes", f"{writes['p99_error_ms']:.3f} ms",
          f"at the far end of a pseudo-terminal p99 {pty['p99_error_ms']:.3f} ms, worst "
          f"{pty['worst_error_ms']:.3f} ms (its reader's scheduling included)", "", "≤ 0.5 ms",
          writes["p99_error_ms"] <= 0.5)


def session_rows(t, session):
    peers = session["peer_idle_cpu_per_min"]
    minicom = peers.get("minicom")
    beside = "; ".join(f"{name} {value:.4f}" for name, value in peers.items()) or "no peer installed"
    for page, value in session["idle_cpu_per_min"].items():
        r = value / minicom if minicom else None
        t.row(f"Idle CPU per minute, page {page}", f"{value:.4f} CPU-s", beside,
              f"{r:.2f} × minicom" if r is not None else "", "≤ 3.5 × minicom",
              None if r is None else r <= 3.5)
    line_down, watch = session.get("port_monitor_line_down_cpu_per_min"), session.get("port_status_watch_cpu_per_min")
    if line_down is not None and watch:
        r = line_down / watch
        t.row("Port Monitor with a line down, CPU per minute", f"{line_down:.4f} CPU-s",
              f"its exchanges alone (veltrix-ctl status --watch) {watch:.4f}", f"{r:.2f} × exchanges",
              "≤ 2 × exchanges", r <= 2)
    else:
        t.row("Port Monitor with a line down, CPU per minute", "", "", "", "≤ 2 × exchanges", None)

    key, click = session["key_to_action_ms"], session["click_to_action_ms"]
    t.row("Key to action (Space on Run to the dial command at the modem)", f"{key:.1f} ms", "", "",
          "≤ 10 ms", key <= 10)
    t.row("Click to action (a click on Run, the same)", f"{click:.1f} ms", f"key {key:.1f} ms",
          f"{click / key:.2f} × key", "the same as a key (≤ 10 ms or 1.5 × key)", click <= max(10, 1.5 * key))
    wall, bound, modem = session["dump_wall_s"], session["dump_wire_bound_s"], session.get("dump_modem_side_s")
    beside = f"wire bound {bound:.3f} s"
    if modem:
        beside += f"; at the modem {modem:.3f} s ({modem / bound:.3f} × bound); ours {100 * (wall - modem) / wall:.1f} % of the wall"
    t.row("Dump, from the click to the file", f"{wall:.3f} s", beside, f"{wall / bound:.3f} × bound",
          "≤ 1.01 × bound", wall <= 1.01 * bound)

    rss = session["peak_rss_mb"]
    t.row("Peak RSS through a whole session", f"{rss:.2f} MB", "", "", "≤ 6 MB", rss <= 6)


def size_rows(t, what, times, unit, limit, read=None):
    """A row per size after the first, with the time per modem and the growth from the size
    before: met while it grows at most 1.3 times as fast as n log n (a tree's fill; a linear
    walk grows slower still); the largest also against its limit, when it has one. read: the
    time of reading the hive alone, by size, shown beside."""
    for small, large in zip(SIZES, SIZES[1:]):
        a, b = times.get(small), times.get(large)
        figure = f"{what}, {large:,} modems"
        n_log_n = large * math.log(large) / (small * math.log(small))
        allowed = 1.3 * n_log_n
        goal = f"≤ {allowed:.1f} × the {small:,}'s (n log n: {n_log_n:.1f} ×)"
        has_limit = large == SIZES[-1] and limit is not None
        if has_limit:
            goal = f"≤ {limit} {unit}; " + goal
        if a is None or b is None:
            t.row(figure, f"{b:.1f} {unit}" if b is not None else "", "", "", goal, None)
            continue
        met = b / a <= allowed and (not has_limit or b <= limit)
        beside = f"{1000 * b / large:.2f} µs per modem; {small:,} modems {a:.1f} {unit}"
        if read and large in read:
            beside += f"; reading the hive alone {read[large]:.1f} {unit} ({100 * read[large] / b:.0f} %)"
        t.row(figure, f"{b:.1f} {unit}", beside, f"{b / a:.1f} × the {small:,}'s", goal, met)


def enumeration_rows(t, enum):
    ms = lambda b: us(b) / 1000
    read = {n: ms(enum[f"BM_HiveRead/{n}"]) for n in SIZES if f"BM_HiveRead/{n}" in enum}
    for order, label in ORDERS.items():
        times = {n: ms(enum[f"BM_ModemSelection/{n}/{order}"]) for n in SIZES if f"BM_ModemSelection/{n}/{order}" in enum}
        size_rows(t, f"Modem selection, {label}", times, "ms", 200, read)
    size_rows(t, "veltrix-modem list", {n: ms(enum[f"BM_ModemList/{n}"]) for n in SIZES if f"BM_ModemList/{n}" in enum},
              "ms", 100, read)
    size_rows(t, "veltrix-modem add", {n: ms(enum[f"BM_ModemAdd/{n}"]) for n in SIZES if f"BM_ModemAdd/{n}" in enum},
              "ms", None, read)


def main():
    link, enum = benchmarks(sys.argv[1]), benchmarks(sys.argv[2])
    with open(sys.argv[3]) as f:
        session = json.load(f)
    t = Table()
    link_rows(t, link)
    session_rows(t, session)
    enumeration_rows(t, enum)
    t.print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
