#!/usr/bin/env python3
"""What the application costs beside the reader.

Starts the simulated reader and the real program (Qt offscreen platform),
drives real runs through the real link and its test-driver socket, and
measures:

  start-up     process start -> last filter reply decoded
  single       measure pressed -> grid filled, single filter, no shaking
  dual         measure pressed -> grid filled, dual filter, shaking 5 s
  memory       peak resident memory after start-up, beside a bare Qt window
               with 96 labels (bench/bare_window) measured in the same run
  steadiness   resident memory over 10,000 dispatcher cycles (bench/
               steadiness_bench) and idle CPU of the running program
  first paint  process start -> first paint of the program's main window
               (bench/first_paint: the program's windows, built and shown as
               the program does), beside the bare window's (first_paint
               --bare), each a fresh process, in turn
  status paint a status text set, then the 1 s pause at once -> the status
               label painted (bench/status_paint)

Every process gets its own temporary XDG_CONFIG_HOME and XDG_DATA_HOME, so
the settings and the archive of reads of the runs stay out of the home folder.

Each timed figure is set against its floor: the time a program that costs
nothing itself would need for the same dialogue, given the pauses the
program must keep (0.5 s after every command, the 1 s waits of the reply
steps), the simulated reader's own delays and the time the characters take
on the wire at 115200 baud (10 bits a character). The floor is worked out by
replaying the dialogue that the reader's log shows on such an ideal program
(IdealProgram below); overhead = (measured - floor) / floor.

Prints a table and writes the figures as JSON. Python 3 standard library only.
"""

import argparse
import json
import os
import platform
import re
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

BAUD = 115200
BITS_PER_CHAR = 10
COMMAND_PAUSE = 0.5      # after every command the program sends
STEP_WAIT = 1.0          # the waits of the reply steps
# The simulated reader's pacing: a USB serial adapter hands on 62-byte
# packets, each as long apart as 62 characters take on the line.
SIM_CHUNK = 62
SIM_GAP_MS = SIM_CHUNK * BITS_PER_CHAR * 1000.0 / BAUD

TARGETS = {
    "startup_overhead": 0.01,
    "measurement_overhead": 0.01,
    "dual_decode_ns": 20000,
    "rss_ratio": 1.3,
    "rss_growth_kib": 1024,
    "idle_cpu_percent": 0.2,
    "first_paint_ratio": 1.2,
    "status_paint_ms": 50,
}


def wire(chars):
    return chars * BITS_PER_CHAR / BAUD


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


# --- the simulated reader ----------------------------------------------------

class Simulator:
    def __init__(self, binary, folder, time_scale, calib_delay, measure_delay):
        self.link = os.path.join(folder, "reader")
        self.log_path = os.path.join(folder, "sim.log")
        self.time_scale = time_scale
        self.calib_delay = calib_delay
        self.measure_delay = measure_delay
        args = [binary, "--link", self.link, "--log", self.log_path, "--seed", "7",
                "--time-scale", repr(time_scale), "--calib-delay", repr(calib_delay),
                "--measure-delay", repr(measure_delay),
                "--chunk", str(SIM_CHUNK), "--gap-ms", "%.4f" % SIM_GAP_MS]
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL)
        deadline = time.time() + 5
        while not os.path.exists(self.link):
            if time.time() > deadline or self.process.poll() is not None:
                raise RuntimeError("the simulated reader did not start")
            time.sleep(0.01)

    def delay(self, command):
        """The reader's own delay before it answers, in seconds."""
        if command == "PI":
            return self.calib_delay * self.time_scale
        if re.fullmatch(r"SPcy\d{3}in\d", command):
            return int(command[4:7]) * self.time_scale
        if command.startswith(("MNaf", "MDaf")):
            return self.measure_delay * self.time_scale
        return 0.0

    def events(self):
        """(time, kind, text) of every log line."""
        out = []
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            for line in f:
                parts = line.rstrip("\n").split(" ", 2)
                if len(parts) >= 2:
                    out.append((float(parts[0]), parts[1], parts[2] if len(parts) > 2 else ""))
        return out

    def dialogue(self, since=0.0):
        """[(command, received at, reply length, reply sent at)] in order."""
        rx, tx = [], []
        for t, kind, text in self.events():
            if kind == "RX":
                rx.append((t, text))
            elif kind == "TX":
                m = re.search(r" len=(\d+)$", text)
                tx.append((t, int(m.group(1)) if m else 0))
        pairs = []
        for i, (t, command) in enumerate(rx):
            length, sent = (tx[i][1], tx[i][0]) if i < len(tx) else (0, None)
            if t >= since:
                pairs.append((command, t, length, sent))
        return pairs

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(3)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


# --- the program -----------------------------------------------------------

def environment(folder, extra=None):
    env = dict(os.environ)
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "XDG_CONFIG_HOME": os.path.join(folder, "config"),
        "XDG_DATA_HOME": os.path.join(folder, "data"),
        "XDG_CACHE_HOME": os.path.join(folder, "cache"),
        "XDG_RUNTIME_DIR": folder,
        "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent",
        "LC_ALL": "C.UTF-8",
    })
    env.update(extra or {})
    return env


class Program:
    def __init__(self, binary, folder, link):
        self.driver_path = os.path.join(folder, "driver.sock")
        env = environment(folder, {
            "PLATEREADER_PORTS": link,
            "PLATEREADER_NO_SYSTEM_PORTS": "1",
            "PLATEREADER_DRIVER": self.driver_path,
        })
        self.lines = []              # (arrival time, line)
        self.changed = threading.Condition()
        self.started_at = time.time()
        self.process = subprocess.Popen([binary], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, bufsize=0)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.socket = None
        self.pending = b""

    def _read(self):
        pending = b""
        while True:
            data = os.read(self.process.stdout.fileno(), 65536)
            now = time.time()
            if not data:
                break
            pending += data
            with self.changed:
                while b"\n" in pending:
                    line, pending = pending.split(b"\n", 1)
                    self.lines.append((now, line.decode("utf-8", "replace")))
                self.changed.notify_all()

    def wait_for_line(self, test, timeout=30.0, after=0):
        """(time, index) of the first line from index `after` on that passes `test`."""
        deadline = time.time() + timeout
        with self.changed:
            while True:
                for i in range(after, len(self.lines)):
                    if test(self.lines[i][1]):
                        return self.lines[i][0], i
                left = deadline - time.time()
                if left <= 0 or self.process.poll() is not None:
                    raise RuntimeError("program line not seen in time")
                self.changed.wait(min(left, 0.1))

    def connect(self, timeout=10.0):
        deadline = time.time() + timeout
        while True:
            try:
                s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                s.connect(self.driver_path)
                self.socket = s
                return
            except OSError:
                s.close()
                if time.time() > deadline:
                    raise RuntimeError("no test-driver socket")
                time.sleep(0.02)

    def request(self, line, timeout=30.0):
        if self.socket is None:
            self.connect()
        self.socket.settimeout(timeout)
        self.socket.sendall((line + "\n").encode())
        while b"\n" not in self.pending:
            data = self.socket.recv(65536)
            if not data:
                raise RuntimeError("test driver closed")
            self.pending += data
        answer, self.pending = self.pending.split(b"\n", 1)
        return answer.decode("utf-8", "replace")

    def wait_for_answer(self, line, wanted, timeout=30.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.request(line) == wanted:
                return
            time.sleep(0.02)
        raise RuntimeError("no answer %r to %r" % (wanted, line))

    def close(self):
        try:
            if self.process.poll() is None:
                self.request("close window")
                self.process.wait(10)
        except (OSError, RuntimeError, subprocess.TimeoutExpired):
            pass
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.socket:
            self.socket.close()
        return self.process.returncode


def status_kib(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return None


def resident_by_mapping(pid):
    """Resident KiB per mapped file (its base name), the rest summed as
    "[heap]", "[stack]" or "[anonymous]": what each library costs."""
    out = {}
    name = None
    with open("/proc/%d/smaps" % pid) as f:
        for line in f:
            fields = line.split()
            if not fields:
                continue
            if not fields[0].endswith(":") and "-" in fields[0]:
                path = fields[5] if len(fields) > 5 else ""
                name = os.path.basename(path) if path.startswith("/") else (path or "[anonymous]")
            elif fields[0] == "Rss:" and name is not None:
                out[name] = out.get(name, 0) + int(fields[1])
    return dict(sorted(out.items(), key=lambda kv: -kv[1]))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# --- floor -----------------------------------------------------------------

class IdealProgram:
    """A program that costs nothing itself, on the same dialogue.

    Its one thread is busy only for the pauses it must keep; the reader
    works through its commands one after the other; a reply can be acted on
    once its last character has arrived and the thread is free."""

    def __init__(self, sim, replies):
        self.sim = sim
        self.replies = replies        # command -> [reply lengths], in order
        self.t = 0.0
        self.reader_free = 0.0
        self.ready = {}               # command -> [times its replies are in]
        self.sent = []
        # The plain sum of pauses, waits, delays and wire time, for comparison:
        # it counts the reader's work and the wire as if nothing overlapped.
        self.plain_sum = 0.0

    def send(self, command):
        self.sent.append((command, self.t))
        arrival = self.t + wire(len(command) + 1)
        start = max(arrival, self.reader_free)
        lengths = self.replies.get(command, [])
        length = lengths.pop(0) if lengths else 7
        done = start + self.sim.delay(command) + wire(length)
        self.reader_free = done
        self.ready.setdefault(command, []).append(done)
        self.t += COMMAND_PAUSE
        self.plain_sum += COMMAND_PAUSE + self.sim.delay(command) + wire(len(command) + 1) + wire(length)

    def wait(self, seconds=STEP_WAIT):
        self.t += seconds
        self.plain_sum += seconds

    def act_on(self, command):
        """The thread takes up the (next) reply to `command`."""
        self.t = max(self.t, self.ready[command].pop(0))

    def free_at(self, moment):
        self.t = max(self.t, moment)


def reply_lengths(dialogue):
    out = {}
    for command, _, length, _ in dialogue:
        out.setdefault(command, []).append(length)
    return out


def startup_floor(sim, dialogue):
    ideal = IdealProgram(sim, reply_lengths(dialogue))
    ideal.send("RS")
    ideal.send("RS")
    ideal.act_on("RS")                       # the reader is found: the filter check
    for position in range(1, 7):
        ideal.send("RLsf%d" % position)
    for position in range(1, 7):
        ideal.act_on("RLsf%d" % position)    # decoded in turn
    return ideal


def steps(dialogue, ideal_sent, origin, end, floor, last):
    """Each command against the moment the ideal program sends it: where
    the time goes."""
    out = []
    for (command, received, _, _), (_, ideal_at) in zip(dialogue, ideal_sent):
        out.append({"command": command, "received_s": received - origin, "ideal_s": ideal_at,
                    "late_s": received - origin - ideal_at})
    out.append({"command": last, "received_s": end - origin, "ideal_s": floor, "late_s": end - origin - floor})
    return out


def measurement_floor(sim, dialogue):
    """From pressing measure to the read-out being acted on, in the order
    in which the real program sent its commands."""
    commands = [c for c, _, _, _ in dialogue]
    start = next(c for c in commands if c.startswith("SPcy") or c == "YI")
    shaking = start.startswith("SPcy")
    measure = next(c for c in commands if c.startswith(("MNaf", "MDaf")))
    readout = "RD" if measure.startswith("MD") else "RN"
    od_first = commands.index("OD") < commands.index(start)

    ideal = IdealProgram(sim, reply_lengths(dialogue))
    ideal.send("LN")
    ideal.send("RI")
    shown = ideal.t                          # the set-up window is up; the operator confirms
    if od_first:
        ideal.act_on("RI")
        ideal.send("OD")
        ideal.free_at(shown)
        ideal.send(start)
    else:
        ideal.send(start)
        ideal.act_on("RI")
        ideal.send("OD")
    if shaking:
        ideal.act_on(start)
        ideal.send("YI")
    ideal.act_on("YI")
    ideal.wait()
    ideal.send(measure)
    ideal.act_on(measure)
    ideal.wait()
    ideal.send(readout)
    ideal.wait()
    ideal.act_on(readout)                    # decoded into the grid
    return ideal


# --- one run ---------------------------------------------------------------

def run_startup(build, folder, sim):
    program = Program(os.path.join(build, "platereader"), folder, sim.link)
    t0 = program.started_at
    end, _ = program.wait_for_line(lambda l: l.startswith("-> RLer00sf6"), timeout=30)
    dialogue = sim.dialogue()
    ideal = startup_floor(sim, dialogue)
    floor = ideal.t
    # The program's own line for the first probe (the reader notices a new
    # client only every 25 ms, so its log can be late for the first command).
    first_probe, _ = program.wait_for_line(lambda l: l == "<-RS")
    with program.changed:
        received = [(t - t0, l[3:].strip()) for t, l in program.lines if l.startswith("-> ")]
    measured = end - t0
    result = {
        "measured_s": measured,
        "floor_s": floor,
        "overhead": (measured - floor) / floor,
        "before_first_probe_s": first_probe - t0,
        "commands": [c for c, _, _, _ in dialogue],
        "plain_sum_s": ideal.plain_sum,
        "steps": steps(dialogue, ideal.sent, t0, end, floor, "last filter reply decoded"),
        "replies_seen_s": received,
    }
    return program, result


def check_ready(program):
    program.wait_for_answer("text WL4button", "620nm", timeout=20)
    program.wait_for_answer("state MeasureButton", "enabled=1 visible=1 checked=0", timeout=20)


def open_and_confirm(program, settings):
    """Measure pressed, the set-up window filled in with `settings` and
    confirmed as an operator can; (time pressed, index of the first program
    line after it)."""
    check_ready(program)
    time.sleep(1.0)                          # nothing left in flight
    before = len(program.lines)
    pressed = time.time()
    if program.request("click MeasureButton") != "ok":
        raise RuntimeError("measure button")
    # Measure has begun: "LN", then "RI", each followed by its 0.5 s pause,
    # and "OD" once the "RI" reply is in. The operator confirms the set-up
    # window once it is up and the pause after the last of these is over (the test driver's clicks are not held back by a
    # pause, so confirming earlier would send the run's first command inside
    # that pause); the choices set now come after the stored ones restored.
    program.wait_for_line(lambda l: l == "<-LN", after=before)
    ri_sent, _ = program.wait_for_line(lambda l: l == "<-RI", after=before)
    program.wait_for_answer("state Doit", "enabled=1 visible=1 checked=0", timeout=10)
    last_sent = ri_sent
    try:                                     # the "OD" after the "RI" reply, and its pause
        last_sent, _ = program.wait_for_line(lambda l: l == "<-OD", timeout=1.5, after=before)
    except RuntimeError:
        pass
    left = last_sent + COMMAND_PAUSE - time.time()
    if left > 0:
        time.sleep(left)
    for line in settings:
        answer = program.request(line)
        if answer != "ok":
            raise RuntimeError("%s: %s" % (line, answer))
    if program.request("click Doit") != "ok":
        raise RuntimeError("confirm button")
    return pressed, before


def run_measurement(program, sim, settings, reference_label, while_measuring=None):
    pressed, before = open_and_confirm(program, settings)
    if while_measuring:
        while_measuring()
    _, readout_line = program.wait_for_line(lambda l: l.startswith(("-> RNer00", "-> RDer00")),
                                            timeout=120, after=before)
    program.wait_for_line(lambda l: l == "<-OD", timeout=30, after=readout_line)
    # The "OD" that follows the read-out leaves the moment the grid is filled;
    # the reader's log has the time it arrived.
    deadline = time.time() + 5
    while True:
        dialogue = sim.dialogue(since=pressed)
        commands = [c for c, _, _, _ in dialogue]
        readout = next((i for i, c in enumerate(commands) if c in ("RN", "RD")), None)
        final = next((i for i, c in enumerate(commands) if readout is not None and i > readout and c == "OD"),
                     None)
        if final is not None:
            dialogue = dialogue[:final + 1]
            break
        if time.time() > deadline:
            raise RuntimeError("final OD not in the reader's log: %s" % commands)
        time.sleep(0.05)
    filled = dialogue[-1][1]
    if program.request("text RefFilter") != reference_label:
        raise RuntimeError("wrong measurement: %s" % program.request("text RefFilter"))
    grid = program.request("grid").split("\t")
    if len(grid) != 96 or any(len(c) != 6 for c in grid):
        raise RuntimeError("grid not filled")
    ideal = measurement_floor(sim, dialogue)
    floor = ideal.t
    measured = filled - pressed
    return {
        "measured_s": measured,
        "floor_s": floor,
        "overhead": (measured - floor) / floor,
        "commands": [c for c, _, _, _ in dialogue],
        "plain_sum_s": ideal.plain_sum,
        "steps": steps(dialogue, ideal.sent, pressed, filled, floor, "grid filled (final OD)"),
    }


def bare_window(build, folder):
    """Peak resident memory of the bare window, and the time from its
    process start to the window shown: what Qt itself costs on this machine."""
    started = time.time()
    process = subprocess.Popen([os.path.join(build, "bench", "bare_window")], env=environment(folder),
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        if process.stdout.readline().strip() != b"shown":
            raise RuntimeError("bare window did not come up")
        shown = time.time() - started
        if process.stdout.readline().strip() != b"ready":
            raise RuntimeError("bare window did not come up")
        time.sleep(0.5)
        return status_kib(process.pid, "VmHWM"), shown, resident_by_mapping(process.pid)
    finally:
        process.kill()
        process.wait()


def first_paint(build, folder, bare):
    """(process start -> first paint done, windows built -> painted) in s."""
    args = [os.path.join(build, "bench", "first_paint")] + (["--bare"] if bare else [])
    started = time.time()
    out = subprocess.run(args, env=environment(folder), capture_output=True, text=True, timeout=30).stdout
    fields = out.split()
    if len(fields) != 3 or fields[0] != "painted":
        raise RuntimeError("first_paint: %r" % out)
    return float(fields[1]) - started, float(fields[2])


def first_paints(build, folder, pairs=3):
    """The program's windows and the bare window in turn, fresh processes."""
    program, built, bare = [], [], []
    for _ in range(pairs):
        total, build_to_paint = first_paint(build, folder, False)
        program.append(total)
        built.append(build_to_paint)
        bare.append(first_paint(build, folder, True)[0])
    return {"program_s": median(program), "bare_s": median(bare), "ratio": median(program) / median(bare),
            "windows_built_to_painted_s": median(built), "program_all_s": program, "bare_all_s": bare}


def status_paint(build, folder, repetitions):
    out = subprocess.run([os.path.join(build, "bench", "status_paint"), "--repetitions", str(repetitions)],
                         env=environment(folder), check=True, capture_output=True, text=True,
                         timeout=repetitions * 2 + 30).stdout
    return json.loads(out)


def steadiness(build):
    out = subprocess.run([os.path.join(build, "bench", "steadiness_bench"), "--cycles", "10000"],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def one_run(build, args):
    folder = tempfile.mkdtemp(prefix="platereader-bench-")
    result = {}
    sim = program = None
    try:
        bare, bare_shown, bare_mapping = bare_window(build, folder)
        result["first_paint"] = first_paints(build, folder)
        sim = Simulator(os.path.join(build, "sim", "plate-reader-sim"), folder, args.time_scale,
                        args.calib_delay, args.measure_delay)
        program, result["startup"] = run_startup(build, folder, sim)
        result["startup"]["bare_window_shown_s"] = bare_shown
        # The program builds its windows in the first probe's pause and
        # shows them there: its first paint comes that long after the probe.
        result["first_paint"]["program_estimate_s"] = (
            result["startup"]["before_first_probe_s"] + result["first_paint"]["windows_built_to_painted_s"])
        check_ready(program)
        time.sleep(1.0)                      # the main window drawn
        hwm = status_kib(program.process.pid, "VmHWM")
        result["memory"] = {"program_hwm_kib": hwm, "bare_window_hwm_kib": bare, "ratio": hwm / bare,
                            "program_by_mapping_kib": resident_by_mapping(program.process.pid),
                            "bare_window_by_mapping_kib": bare_mapping}

        if args.startup_only:
            return result
        result["single"] = run_measurement(
            program, sim,
            ["set WaveLengthDropButton 450", "set ReferenceWLbutton ---", "set shakingMode ---"],
            "Reference: ---")
        result["dual"] = run_measurement(
            program, sim,
            ["set WaveLengthDropButton 405", "set ReferenceWLbutton 620", "set shakingMode medium",
             "set shakingTime 5"],
            "Reference: 620")
        result["memory"]["program_hwm_after_runs_kib"] = status_kib(program.process.pid, "VmHWM")

        time.sleep(2.0)
        pid = program.process.pid
        cpu0, t0 = cpu_seconds(pid), time.time()
        time.sleep(args.idle_seconds)
        cpu1, t1 = cpu_seconds(pid), time.time()
        result["idle"] = {"seconds": t1 - t0, "cpu_s": cpu1 - cpu0,
                          "cpu_percent": 100.0 * (cpu1 - cpu0) / (t1 - t0),
                          "threads": len(os.listdir("/proc/%d/task" % pid))}
        result["exit_status"] = program.close()
        program = None
        result["steadiness"] = steadiness(build)
        result["status_paint"] = status_paint(build, folder, args.status_repetitions)
    finally:
        if program:
            program.close()
        if sim:
            sim.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return result


def core_benchmarks(build, repetitions):
    out = subprocess.run([os.path.join(build, "bench", "core_bench"), "--benchmark_format=json",
                          "--benchmark_repetitions=%d" % repetitions,
                          "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        # The median of the repetitions (a single run has no aggregates).
        if b.get("aggregate_name") == "median" or (repetitions == 1 and b.get("run_type") == "iteration"):
            scale = {"ns": 1, "us": 1e3, "ms": 1e6}[b.get("time_unit", "ns")]
            figures[b["run_name"]] = b["real_time"] * scale
    return figures


# --- report ----------------------------------------------------------------

def summarise(runs, core):
    def pick(path):
        values = []
        for r in runs:
            v = r
            for key in path:
                v = v.get(key) if isinstance(v, dict) else None
            values.append(v)
        return median(values)

    s = {}
    parts = {
        "startup": ("measured_s", "floor_s", "overhead", "plain_sum_s", "before_first_probe_s",
                    "bare_window_shown_s"),
        "single": ("measured_s", "floor_s", "overhead", "plain_sum_s"),
        "dual": ("measured_s", "floor_s", "overhead", "plain_sum_s"),
        "memory": ("program_hwm_kib", "bare_window_hwm_kib", "ratio", "program_hwm_after_runs_kib"),
        "steadiness": ("rss_before_kib", "rss_after_kib", "rss_growth_kib", "heap_growth_bytes",
                       "heap_held_growth_bytes"),
        "idle": ("cpu_percent", "cpu_s", "seconds"),
        "first_paint": ("program_s", "bare_s", "ratio", "windows_built_to_painted_s", "program_estimate_s"),
    }
    for name, keys in parts.items():
        if any(name in r for r in runs):
            s[name] = {k: pick([name, k]) for k in keys}
    samples = [v for r in runs for v in r.get("status_paint", {}).get("ms", [])]
    if samples:
        s["status_paint"] = {"samples": len(samples), "median_ms": statistics.median(samples),
                             "max_ms": max(samples),
                             "unpainted": sum(r["status_paint"]["unpainted"] for r in runs if "status_paint" in r)}
    s["core_ns"] = core
    return s


def verdict(ok):
    return "met" if ok else "MISSED"


def table(s, runs_count):
    rows = []

    def timed(label, key, target):
        if key not in s:
            return
        f = s[key]
        rows.append((label, "%.3f s" % f["measured_s"], "%.3f s" % f["floor_s"],
                     "%+.2f %%" % (100 * f["overhead"]), "<= %g %%" % (100 * target),
                     verdict(f["overhead"] <= target)))

    timed("start-up (start -> last filter reply)", "startup", TARGETS["startup_overhead"])
    timed("single filter, no shaking", "single", TARGETS["measurement_overhead"])
    timed("dual filter, shaking 5 s", "dual", TARGETS["measurement_overhead"])
    core = s["core_ns"]
    dual = core.get("BM_DecodeDualReadout")
    if dual is not None:
        rows.append(("decode dual read-out", "%.1f us" % (dual / 1000), "", "", "< 20 us",
                     verdict(dual < TARGETS["dual_decode_ns"])))
    for name, label in (("BM_DecodeSingleReadout", "decode single read-out"),
                        ("BM_DispatchFilterReply", "dispatcher step: filter reply"),
                        ("BM_DispatchDualReadout", "dispatcher step: dual read-out"),
                        ("BM_BuildResultText/clipboard:0", "result text (file)"),
                        ("BM_BuildResultText/clipboard:1", "result text (clipboard)")):
        if name in core:
            rows.append((label, "%.2f us" % (core[name] / 1000), "", "", "", ""))
    if "startup" in s:
        st = s["startup"]
        rows.append(("  of which before the first probe", "%.1f ms" % (1000 * st["before_first_probe_s"]),
                     "", "", "", ""))
        rows.append(("  bare Qt window: start -> shown", "%.1f ms" % (1000 * st["bare_window_shown_s"]),
                     "", "", "", ""))
    if "first_paint" in s:
        fp = s["first_paint"]
        rows.append(("main window: start -> first painted", "%.1f ms" % (1000 * fp["program_s"]),
                     "bare: %.1f ms" % (1000 * fp["bare_s"]), "x %.2f" % fp["ratio"], "<= x 1.2",
                     verdict(fp["ratio"] <= TARGETS["first_paint_ratio"])))
        rows.append(("  windows built -> painted", "%.1f ms" % (1000 * fp["windows_built_to_painted_s"]),
                     "", "", "", ""))
        if fp.get("program_estimate_s") is not None:
            rows.append(("  program: first probe + that", "%.1f ms" % (1000 * fp["program_estimate_s"]),
                         "", "", "<= 150 ms", verdict(fp["program_estimate_s"] <= 0.150)))
    if "status_paint" in s:
        sp = s["status_paint"]
        rows.append(("status set -> painted, in a pause", "median %.2f ms" % sp["median_ms"],
                     "max %.2f ms" % sp["max_ms"], "n = %d" % sp["samples"], "<= 50 ms",
                     verdict(sp["max_ms"] <= TARGETS["status_paint_ms"] and not sp["unpainted"])))
    if "memory" in s:
        m = s["memory"]
        rows.append(("peak RSS after start-up", "%.1f MiB" % (m["program_hwm_kib"] / 1024),
                     "bare: %.1f MiB" % (m["bare_window_hwm_kib"] / 1024), "x %.2f" % m["ratio"],
                     "<= x 1.3", verdict(m["ratio"] <= TARGETS["rss_ratio"])))
    if "steadiness" in s:
        st = s["steadiness"]
        rows.append(("RSS over 10,000 cycles", "%d -> %d KiB" % (st["rss_before_kib"], st["rss_after_kib"]),
                     "heap %+d B" % st["heap_growth_bytes"], "%+d KiB" % st["rss_growth_kib"], "<= 1024 KiB",
                     verdict(st["rss_growth_kib"] <= TARGETS["rss_growth_kib"])))
    if "idle" in s:
        idle = s["idle"]
        rows.append(("idle CPU over %.0f s" % idle["seconds"], "%.3f %%" % idle["cpu_percent"],
                     "%.2f s CPU" % idle["cpu_s"], "", "< 0.2 %",
                     verdict(idle["cpu_percent"] < TARGETS["idle_cpu_percent"])))

    head = ("figure (median of %d runs)" % runs_count, "measured", "floor / beside", "overhead", "target", "")
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
    line = lambda r: "  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip()
    return "\n".join([line(head), line(["-" * w for w in widths])] + [line(r) for r in rows])


def build_type_of(build):
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            for line in f:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(repo, "build-bench"),
                        help="build folder (Release) with platereader, sim/ and bench/")
    parser.add_argument("--runs", type=int, default=3, help="runs of the whole set (medians are reported)")
    parser.add_argument("--time-scale", type=float, default=1.0, help="the simulated reader's time scale")
    parser.add_argument("--calib-delay", type=float, default=2.0)
    parser.add_argument("--measure-delay", type=float, default=3.0)
    parser.add_argument("--idle-seconds", type=float, default=30.0)
    parser.add_argument("--core-repetitions", type=int, default=10)
    parser.add_argument("--status-repetitions", type=int, default=20,
                        help="status changes timed per run (each followed by a 1 s pause)")
    parser.add_argument("--startup-only", action="store_true",
                        help="only start-up and memory (no measurements, idle CPU, steadiness, in-process)")
    parser.add_argument("--output", default=os.path.join(here, "results", "latest.json"))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    for needed in ("platereader", "sim/plate-reader-sim", "bench/bare_window", "bench/steadiness_bench",
                   "bench/core_bench", "bench/first_paint", "bench/status_paint"):
        if not os.access(os.path.join(build, needed), os.X_OK):
            sys.exit("missing %s in %s; build first (see README, Performance)" % (needed, build))
    build_type = build_type_of(build)
    if build_type != "Release":
        print("note: %s is a %s build; the figures in the README come from a Release build"
              % (build, build_type or "unknown"), flush=True)

    core = {}
    if not args.startup_only:
        print("in-process benchmarks ...", flush=True)
        core = core_benchmarks(build, args.core_repetitions)
    runs = []
    for i in range(args.runs):
        print("run %d of %d ..." % (i + 1, args.runs), flush=True)
        runs.append(one_run(build, args))
        r = runs[-1]
        figures = ["start-up %+.2f %%" % (100 * r["startup"]["overhead"]),
                   "RSS x %.2f" % r["memory"]["ratio"],
                   "first paint x %.2f" % r["first_paint"]["ratio"]]
        if "dual" in r:
            figures += ["single %+.2f %%" % (100 * r["single"]["overhead"]),
                        "dual %+.2f %%" % (100 * r["dual"]["overhead"]),
                        "idle %.3f %%" % r["idle"]["cpu_percent"]]
        print("  " + ", ".join(figures), flush=True)

    summary = summarise(runs, core)
    print()
    print(table(summary, len(runs)))
    report = {
        "when": time.strftime("%Y-%m-%dT%H:%M:%S%z"),
        "machine": {"host": platform.node(), "cpus": os.cpu_count(), "kernel": platform.release(),
                    "load_average": os.getloadavg()},
        "build": {"folder": build, "type": build_type},
        "settings": {"time_scale": args.time_scale, "calib_delay": args.calib_delay,
                     "measure_delay": args.measure_delay, "sim_chunk": SIM_CHUNK, "sim_gap_ms": SIM_GAP_MS,
                     "baud": BAUD, "command_pause_s": COMMAND_PAUSE, "step_wait_s": STEP_WAIT},
        "targets": TARGETS,
        "median": summary,
        "runs": runs,
    }
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    with open(args.output, "w") as f:
        json.dump(report, f, indent=1)
    print("\nfigures written to %s" % args.output)


if __name__ == "__main__":
    main()
