#!/usr/bin/env python3
"""The dialogue's timing while the program does other work, for one or two
builds in one run (before and after a change, in turn):

  window series   4 reads, every 10 s: each read's start ("YI") against
                  t0 + k*T, and how late "MN", "RN" and "OD" reach the reader
                  after the moment the dialogue allows them
  busy disk       the same with 3 reads while another process writes and
                  syncs a large file on the same file system
  CLI series      platereader-cli --repeat 3 --every 12: each read's "LN"
                  against t0 + k*T, and the same lateness
  history export  a single read while History exports 1,000 archived reads
                  as a long CSV, then one while it exports them as .xlsx,
                  each chosen right after Start: the read's time (Measure
                  pressed -> final "OD") against the one before them in the
                  same program without an export

Lateness of a command = when the reader got it - when the dialogue allowed
it: "MN" 0.5 s (pause) + 1 s (wait) after "YI" (whose reply comes at once);
"RN" 1 s after the later of "MN"'s pause and the measurement's reply;
"OD" 1.5 s after "RN" or once the read-out is in, whichever is later.

    python3 bench/schedule_bench.py --build build-bench [--before OTHER] --runs 3

Needs `archive_writer` from a build with the tests (--writer, default
build/tests/archive_writer) to fill the archive. Python 3 standard library.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import run_bench as rb  # noqa: E402


def lateness(dialogue):
    """{"MN": [...], "RN": [...], "OD": [...]} in seconds, per read."""
    out = {"MN": [], "RN": [], "OD": []}
    for i, (command, rx, _, _) in enumerate(dialogue):
        if i == 0:
            continue
        prev, prev_rx, prev_len, prev_tx = dialogue[i - 1]
        done = (prev_tx or prev_rx) + rb.wire(prev_len)
        if command.startswith(("MNaf", "MDaf")) and prev == "YI":
            out["MN"].append(rx - (max(prev_rx + rb.COMMAND_PAUSE, done) + rb.STEP_WAIT))
        elif command in ("RN", "RD") and prev.startswith(("MNaf", "MDaf")):
            out["RN"].append(rx - (max(prev_rx + rb.COMMAND_PAUSE, done) + rb.STEP_WAIT))
        elif command == "OD" and prev in ("RN", "RD"):
            out["OD"].append(rx - max(prev_rx + rb.COMMAND_PAUSE + rb.STEP_WAIT, done))
    return out


def starts(dialogue, first, interval):
    """Each read's start against t0 + k*T, t0 the first read's start."""
    times = [rx for c, rx, _, _ in dialogue if c == first]
    return [t - (times[0] + k * interval) for k, t in enumerate(times)][1:]


class BusyDisk:
    """Another process's large file, written and synced in 16 MiB steps."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "large.bin")
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self._write, daemon=True)

    def _write(self):
        block = os.urandom(1 << 20)
        while not self.stop.is_set():
            with open(self.path, "wb") as f:
                for _ in range(256):
                    if self.stop.is_set():
                        break
                    for _ in range(16):
                        f.write(block)
                    f.flush()
                    os.fsync(f.fileno())

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join()
        if os.path.exists(self.path):
            os.remove(self.path)


def window_series(build, folder, sim, count, interval, busy=False):
    program = rb.Program(os.path.join(build, "platereader"), folder, sim.link)
    try:
        rb.check_ready(program)
        settings = ["set repeatCount %d" % count, "set repeatInterval %d" % interval]

        def run():
            pressed, before = rb.open_and_confirm(program, settings)
            program.wait_for_line(lambda l: l.startswith("Series ") and l.endswith(" reads"),
                                  timeout=60 + count * interval * 2, after=before)
            time.sleep(0.2)
            return sim.dialogue(since=pressed)

        if busy:
            with BusyDisk(folder):
                dialogue = run()
        else:
            dialogue = run()
    finally:
        program.close()
    start_of_run = next(i for i, (c, _, _, _) in enumerate(dialogue) if c == "YI" or c.startswith("SPcy"))
    dialogue = dialogue[start_of_run:]
    return {"start_errors_s": starts(dialogue, "YI", interval), "late_s": lateness(dialogue)}


def cli_series(build, folder, sim, count, interval):
    before = time.time()
    out = os.path.join(folder, "series.csv")
    env = rb.environment(folder)
    subprocess.run([os.path.join(build, "platereader-cli"), "--port", sim.link, "--quiet", "measure",
                    "--filter", "450", "--repeat", str(count), "--every", str(interval), "--output", out],
                   env=env, check=True, timeout=120 + count * interval * 2,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.2)
    dialogue = sim.dialogue(since=before)
    first = next(i for i, (c, _, _, _) in enumerate(dialogue) if c == "LN")
    dialogue = dialogue[first:]
    return {"start_errors_s": starts(dialogue, "LN", interval), "late_s": lateness(dialogue)}


def history_export(build, folder, sim, archive):
    data = os.path.join(folder, "data", "PlateReader")
    os.makedirs(data, exist_ok=True)
    shutil.copy(archive, os.path.join(data, "archive.sqlite"))
    program = rb.Program(os.path.join(build, "platereader"), folder, sim.link)
    try:
        plain = rb.run_measurement(program, sim, [], "Reference: ---")
        if program.request("trigger historyAction") != "ok":
            raise RuntimeError("history")
        program.wait_for_answer("state historyTable", "enabled=1 visible=1 checked=0")
        time.sleep(0.5)
        for _ in range(4):
            program.request("key historyTable Tab")
        program.request("key historyTable Ctrl+A")

        def export(target, name_filter):
            def choose():
                program.request("key historyTable Ctrl+A")   # the focus stays in the list
                program.wait_for_answer("state historyExport", "enabled=1 visible=1 checked=0", timeout=60)
                if program.request("click historyExport") != "ok":
                    raise RuntimeError("export")
                deadline = time.time() + 10
                while program.request("panel") != "save":
                    if time.time() > deadline:
                        raise RuntimeError("no save panel")
                    time.sleep(0.02)
                program.request("set fileTypeCombo " + name_filter)
                program.request("choose " + target)
            return choose

        out = {"plain_s": plain["measured_s"]}
        for kind, name_filter in (("csv", "CSV, one row per well (*.csv)"), ("xlsx", "Excel workbook (*.xlsx)")):
            target = os.path.join(folder, "reads." + kind)
            exporting = rb.run_measurement(program, sim, [], "Reference: ---",
                                           while_measuring=export(target, name_filter))
            deadline = time.time() + 60
            while not os.path.exists(target) and time.time() < deadline:
                time.sleep(0.1)
            out[kind + "_s"] = exporting["measured_s"]
            out[kind + "_slower"] = exporting["measured_s"] / plain["measured_s"] - 1
            out[kind + "_bytes"] = os.path.getsize(target) if os.path.exists(target) else 0
    finally:
        program.close()
    return out


def one_build(build, sim_binary, archive):
    result = {}
    for name, work in (("window", lambda f, s: window_series(build, f, s, 4, 10)),
                       ("busy_disk", lambda f, s: window_series(build, f, s, 3, 10, busy=True)),
                       ("cli", lambda f, s: cli_series(build, f, s, 3, 12)),
                       ("export", lambda f, s: history_export(build, f, s, archive))):
        folder = tempfile.mkdtemp(prefix="schedule-bench-")
        sim = rb.Simulator(sim_binary, folder, 1.0, 3.0, 3.0)
        try:
            result[name] = work(folder, sim)
        finally:
            sim.stop()
            shutil.rmtree(folder, ignore_errors=True)
        print("  %s: %s" % (name, json.dumps(result[name])), flush=True)
    return result


def spread(values):
    values = sorted(values)
    if not values:
        return "-"
    return "%.1f / %.1f / %.1f ms" % (values[0] * 1e3, values[len(values) // 2] * 1e3, values[-1] * 1e3)


def summary(runs):
    """min / median / max over every read of every run."""
    out = {}
    for kind in ("window", "busy_disk", "cli"):
        starts_all = [abs(e) for r in runs for e in r[kind]["start_errors_s"]]
        late_all = {c: [v for r in runs for v in r[kind]["late_s"][c]] for c in ("MN", "RN", "OD")}
        out[kind] = {"start": spread(starts_all), **{c: spread(v) for c, v in late_all.items()}}
    out["export"] = {key: rb.median([r["export"][key] for r in runs])
                     for key in ("plain_s", "csv_s", "csv_slower", "xlsx_s", "xlsx_slower", "xlsx_bytes")}
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--before", help="another build, measured in turn with --build")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--writer", default=os.path.join("build", "tests", "archive_writer"))
    parser.add_argument("--output", default=os.path.join(here, "results", "schedule.json"))
    args = parser.parse_args()

    sim_binary = os.path.join(args.build, "sim", "plate-reader-sim")
    store = tempfile.mkdtemp(prefix="schedule-archive-")
    archive = os.path.join(store, "archive.sqlite")
    subprocess.run([args.writer, archive, "1000"], check=True, stdout=subprocess.DEVNULL)
    builds = {"after": args.build}
    if args.before:
        builds = {"before": args.before, "after": args.build}
    runs = {name: [] for name in builds}
    try:
        for n in range(args.runs):
            for name, build in builds.items():
                print("run %d, %s (%s)" % (n + 1, name, build), flush=True)
                runs[name].append(one_build(build, sim_binary, archive))
    finally:
        shutil.rmtree(store, ignore_errors=True)
    result = {name: {"runs": r, "summary": summary(r)} for name, r in runs.items()}
    os.makedirs(os.path.dirname(args.output), exist_ok=True)
    with open(args.output, "w") as f:
        json.dump(result, f, indent=1)
    print(json.dumps({name: r["summary"] for name, r in result.items()}, indent=1))


if __name__ == "__main__":
    main()
