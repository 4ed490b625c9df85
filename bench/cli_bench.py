#!/usr/bin/env python3
"""What the command-line program costs beside the reader.

  version      `platereader-cli --version`, process start to exit
  measurement  a single-filter read, no shaking, and a dual-filter read with
               5 s of shaking: from the "LN" that Measure sends to the final
               "OD" reaching the reader, against the floor of the same
               dialogue (run_bench.py's ideal program); and the whole call,
               process start to exit
  memory       peak resident memory of the command-line program over a whole
               measure call, beside the window program's after start-up and
               one measurement

Python 3 standard library only; reuses run_bench.py's simulator, floor and
window driver.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import shutil

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import run_bench as rb  # noqa: E402


def version_time(build, repetitions):
    binary = os.path.join(build, "platereader-cli")
    times = []
    for _ in range(repetitions):
        t0 = time.perf_counter()
        subprocess.run([binary, "--version"], check=True, stdout=subprocess.DEVNULL,
                       env={"PATH": os.environ.get("PATH", "")})
        times.append(time.perf_counter() - t0)
    return {"median_ms": 1000 * statistics.median(times), "max_ms": 1000 * max(times), "runs": repetitions}


def cli_measure(build, folder, sim, arguments):
    env = rb.environment(folder, {"PLATEREADER_NO_SYSTEM_PORTS": "1"})
    env.pop("QT_QPA_PLATFORM", None)
    before = len(sim.events())
    started = time.time()
    process = subprocess.Popen([os.path.join(build, "platereader-cli"), "--port", sim.link, "--verbose",
                                "measure"] + arguments, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    ln_at = []

    def read_err():
        for line in process.stderr:
            if line.rstrip("\n") == "<-LN" and not ln_at:
                ln_at.append(time.time())

    # VmHWM, read until the process ends (the wait4 figure would count the
    # forking Python's pages from before the exec).
    peak = [0]

    def watch_memory():
        while True:
            try:
                hwm = rb.status_kib(process.pid, "VmHWM")
            except (OSError, ValueError):
                return
            if hwm is None:       # a zombie has no memory figures
                return
            peak[0] = max(peak[0], hwm)
            time.sleep(0.02)

    reader = threading.Thread(target=read_err, daemon=True)
    reader.start()
    watcher = threading.Thread(target=watch_memory, daemon=True)
    watcher.start()
    out = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    watcher.join(2)
    ended = time.time()
    reader.join(2)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("platereader-cli ended with %d" % os.waitstatus_to_exitcode(status))
    if len(out.splitlines()) != 9:
        raise RuntimeError("no grid: %r" % out)
    pressed = ln_at[0]
    dialogue = [d for d in sim.dialogue(since=pressed - 0.05)]
    commands = [c for c, _, _, _ in dialogue]
    readout = next(i for i, c in enumerate(commands) if c in ("RN", "RD"))
    final = next(i for i, c in enumerate(commands) if i > readout and c == "OD")
    dialogue = dialogue[:final + 1]
    filled = dialogue[-1][1]
    ideal = rb.measurement_floor(sim, dialogue)
    measured = filled - pressed
    return {
        "measured_s": measured,
        "floor_s": ideal.t,
        "overhead": (measured - ideal.t) / ideal.t,
        "whole_call_s": ended - started,
        "peak_rss_kib": peak[0],
        "commands": commands[:final + 1],
    }


def window_peak(build, folder, sim):
    program = rb.Program(os.path.join(build, "platereader"), folder, sim.link)
    try:
        program.wait_for_line(lambda l: l.startswith("-> RLer00sf6"), timeout=30)
        rb.run_measurement(program, sim, ["set WaveLengthDropButton 450", "set ReferenceWLbutton ---",
                                          "set shakingMode ---"], "Reference: ---")
        return rb.status_kib(program.process.pid, "VmHWM")
    finally:
        program.close()


def main():
    repo = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(repo, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--time-scale", type=float, default=1.0)
    parser.add_argument("--output", default=os.path.join(here, "results", "cli.json"))
    args = parser.parse_args()

    result = {"version": version_time(args.build, 30), "single": [], "dual": []}
    for _ in range(args.runs):
        folder = tempfile.mkdtemp(prefix="platereader-cli-bench-")
        sim = rb.Simulator(os.path.join(args.build, "sim", "plate-reader-sim"), folder, args.time_scale, 2.0, 3.0)
        try:
            result["single"].append(cli_measure(args.build, folder, sim, ["--filter", "450"]))
            result["dual"].append(cli_measure(args.build, folder, sim, ["--filter", "405", "--reference", "620",
                                                                        "--shake", "medium", "--seconds", "5"]))
            if "window_peak_rss_kib" not in result:
                result["window_peak_rss_kib"] = window_peak(args.build, folder, sim)
        finally:
            sim.stop()
            shutil.rmtree(folder, ignore_errors=True)

    def med(kind, key):
        return statistics.median(r[key] for r in result[kind])

    cli_peak = max(r["peak_rss_kib"] for r in result["single"] + result["dual"])
    summary = {
        "version_ms": result["version"]["median_ms"],
        "single_overhead": med("single", "overhead"),
        "dual_overhead": med("dual", "overhead"),
        "single_measured_s": med("single", "measured_s"),
        "single_floor_s": med("single", "floor_s"),
        "dual_measured_s": med("dual", "measured_s"),
        "dual_floor_s": med("dual", "floor_s"),
        "single_whole_call_s": med("single", "whole_call_s"),
        "cli_peak_rss_kib": cli_peak,
        "window_peak_rss_kib": result["window_peak_rss_kib"],
        "rss_ratio": cli_peak / result["window_peak_rss_kib"],
    }
    result["summary"] = summary
    os.makedirs(os.path.dirname(args.output), exist_ok=True)
    with open(args.output, "w") as f:
        json.dump(result, f, indent=2)
    for key, value in summary.items():
        print("%-22s %s" % (key, ("%.4f" % value) if isinstance(value, float) else value))


if __name__ == "__main__":
    main()
