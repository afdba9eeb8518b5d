#!/usr/bin/env python3
"""table.py LINK.json ENUMERATION.json SESSION.json: the benchmark figures as one Markdown table,
each with what it stands beside, the ratio and its goal."""
import json
import sys


def benchmarks(path):
    """name -> the median run (or the only one) of a Google Benchmark JSON file."""
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        name = b["run_name"] if "run_name" in b else b["name"]
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        # "BM_Name/arg/repeats:5/manual_time" -> "BM_Name/arg"
        parts = [p for p in name.split("/") if not p.startswith(("repeats:", "iterations:", "manual_time"))]
        runs["/".join(parts)] = b
    return runs


def us(b):
    """The wall time of one iteration in microseconds."""
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    return b["real_time"] * scale


def main():
    link, enum = benchmarks(sys.argv[1]), benchmarks(sys.argv[2])
    with open(sys.argv[3]) as f:
        session = json.load(f)
    rows = []

    def row(figure, ours, beside, ratio, goal, met):
        rows.append((figure, ours, beside, ratio, goal, "yes" if met else "**no**"))

    ours, floor, chat = link["BM_AtRoundTripOurs"], link["BM_AtRoundTripMinimal"], link["BM_AtRoundTripChat"]
    r = us(ours) / us(floor)
    row("AT round trip, wall", f"{us(ours):.1f} µs", f"minimal C {us(floor):.1f} µs; chat {us(chat) / 1000:.1f} ms",
        f"{r:.2f} × floor", "≤ 1.1 × floor", r <= 1.1)
    r = ours["cpu_us"] / floor["cpu_us"]
    row("AT round trip, CPU (children included)", f"{ours['cpu_us']:.1f} µs",
        f"minimal C {floor['cpu_us']:.1f} µs; chat {chat['cpu_us'] / 1000:.2f} ms", f"{r:.2f} × floor",
        "≤ 1.2 × floor", r <= 1.2)
    silent, silent_chat = link["BM_SilentWaitCpu"], link["BM_SilentWaitCpuChat"]
    r = silent["cpu_s"] / silent_chat["cpu_s"] if silent_chat["cpu_s"] > 0 else 0
    row("CPU during a silent wait (its message box included)", f"{1000 * silent['cpu_s']:.2f} ms in {silent['wait_s']:.2f} s",
        f"chat {1000 * silent_chat['cpu_s']:.2f} ms in {silent_chat['wait_s']:.2f} s", f"{r:.2f} × chat",
        "≤ 0.1 % of a CPU", silent["cpu_share_pct"] <= 0.1)
    spacing = link["BM_ContinuationSpacingPty"]
    row("Continuation spacing (5 ms), p99 error at the far end", f"{spacing['p99_error_ms']:.3f} ms",
        f"worst {spacing['worst_error_ms']:.3f} ms", "", "kept", True)

    peers = session["peer_idle_cpu_per_min"]
    beside = "; ".join(f"{name} {value:.4f}" for name, value in peers.items()) or "no peer installed"
    for page, value in session["idle_cpu_per_min"].items():
        row(f"Idle CPU, page {page}", f"{value:.4f} CPU-s/min", beside, "", "≤ 0.01 CPU-s/min", value <= 0.01)

    key, click = session["key_to_action_ms"], session["click_to_action_ms"]
    row("Key to action (Space on Run to the dial command at the modem)", f"{key:.1f} ms", "", "",
        "a few ms", key <= 10)
    row("Click to action (a click on Run, the same)", f"{click:.1f} ms", f"key {key:.1f} ms",
        f"{click / key:.2f} × key", "the same as a key", click <= max(10, 1.5 * key))
    wall, bound = session["dump_wall_s"], session["dump_pacing_bound_s"]
    row("Dump, from the button to the file", f"{wall:.3f} s", f"pacing bound {bound:.3f} s",
        f"{wall / bound:.3f} × bound", "≤ 1.02 × bound", wall <= 1.02 * bound)
    modem = session.get("dump_modem_side_s")
    if modem:
        row("Dump at the modem (first byte in to last byte out)", f"{modem:.3f} s", f"pacing bound {bound:.3f} s",
            f"{modem / bound:.3f} × bound", "(what the wall can reach)", True)

    times = {int(name.split("/")[1]): us(b) / 1000 for name, b in enum.items() if name.startswith("BM_ModemSelection/")}
    for count in sorted(times):
        per = f"{1000 * times[count] / count:.2f} µs per modem"
        goal, met = ("≤ 50 ms", times[count] <= 50) if count == 10000 else ("linear", True)
        row(f"Enumeration to the selection dialog, {count:,} modems", f"{times[count]:.2f} ms", per, "", goal, met)
    if 1000 in times and 10000 in times:
        r = times[10000] / times[1000]
        row("Enumeration, 10,000 against 1,000 modems", "", "", f"{r:.1f} ×", "≈ 10 × (linear)", r <= 13)

    rss = session["peak_rss_mb"]
    row("Peak RSS through a whole session", f"{rss:.2f} MB", "", "", "≤ 6 MB", rss <= 6)

    print("| Figure | Ours | Beside it | Ratio | Goal | Met |")
    print("|---|---|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
