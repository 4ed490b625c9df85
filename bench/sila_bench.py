#!/usr/bin/python3
"""What the SiLA 2 server costs beside the reader.

  read     ReadPlate, single filter, no shaking: from the client's request to
           its ReadPlate_Result, against the floor of the same dialogue
           (run_bench.py's ideal program, from "LN" on)
  idle     the server's processor time over 30 s with the reader idle
  polling  20 clients, each on its own connection, asking ReadPlate_Info of a
           finished read ten times a second for 20 s: the server's
           processor time

Runs Debian's python3 with python3-grpcio and python3-grpc-tools (the client
modules are generated from the .proto files into a scratch folder); reuses
run_bench.py's simulator, environment and floor.
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.dirname(here)
sys.path.insert(0, here)
import run_bench as rb  # noqa: E402


def client_modules(folder):
    from grpc_tools import protoc
    out = os.path.join(folder, "py")
    os.makedirs(out)
    args = ["protoc", "-I", os.path.join(repo, "third_party/sila/protobuf"), "-I", os.path.join(repo, "src/sila/proto"),
            "--python_out=" + out, "--grpc_python_out=" + out, "SiLAFramework.proto", "AbsorbanceReader.proto"]
    if protoc.main(args) != 0:
        raise RuntimeError("the client modules could not be generated")
    sys.path.insert(0, out)


def start_server(build, folder, sim):
    env = rb.environment(folder)
    env.pop("QT_QPA_PLATFORM", None)
    process = subprocess.Popen([os.path.join(build, "platereader-sila"), "--reader", sim.link, "--bind", "127.0.0.1",
                                "--port", "0", "--no-discovery"], env=env, stdout=subprocess.PIPE, text=True)
    line = process.stdout.readline()
    if "serving on port " not in line:
        raise RuntimeError("the server did not start: %r" % line)
    port = int(line.split("serving on port ")[1].split()[0])
    with open(os.path.join(folder, "config", "PlateReader", "sila-certificate.pem"), "rb") as f:
        pem = f.read()
    return process, port, pem


def channel(port, pem):
    import grpc
    return grpc.secure_channel("localhost:%d" % port, grpc.ssl_channel_credentials(pem),
                               options=[("grpc.use_local_subchannel_pool", 1)])


def wait_idle(reader, ar):
    for state in reader.Subscribe_ReaderState(ar.Subscribe_ReaderState_Parameters(), timeout=60):
        if state.ReaderState.value == "Idle":
            return
    raise RuntimeError("the reader never became idle")


def read_plate(reader, ar, fw, sim):
    p = ar.ReadPlate_Parameters(MeasurementFilter=fw.Integer(value=450), ReferenceFilter=fw.Integer(value=0),
                                ShakingMode=fw.String(value="none"), ShakingSeconds=fw.Integer(value=0))
    requested = time.time()
    uuid = reader.ReadPlate(p).commandExecutionUUID
    for _ in reader.ReadPlate_Info(uuid):
        pass
    result = reader.ReadPlate_Result(uuid)
    done = time.time()
    if len(result.Values) != 96:
        raise RuntimeError("no values")
    dialogue = sim.dialogue(since=requested - 0.05)
    commands = [c for c, _, _, _ in dialogue]
    readout = next(i for i, c in enumerate(commands) if c == "RN")
    dialogue = dialogue[:readout + 1]
    ideal = rb.measurement_floor(sim, dialogue)
    floor = ideal.t
    measured = done - requested
    return uuid, {"measured_s": measured, "floor_s": floor, "overhead": (measured - floor) / floor,
                  "request_to_LN_ms": 1000 * (dialogue[0][1] - requested), "commands": commands,
                  "steps": rb.steps(dialogue, ideal.sent, requested, done, floor, "result")}


def cpu_share(pid, seconds, during=None):
    before, t0 = rb.cpu_seconds(pid), time.time()
    if during:
        during(seconds)
    else:
        time.sleep(seconds)
    return (rb.cpu_seconds(pid) - before) / (time.time() - t0)


def polling(port, pem, uuid, clients, hertz):
    import AbsorbanceReader_pb2_grpc as rpc

    def load(seconds):
        stop = time.time() + seconds
        counts = [0] * clients

        def one(i):
            stub = rpc.AbsorbanceReaderStub(channel(port, pem))
            next_at = time.time()
            while time.time() < stop:
                for _ in stub.ReadPlate_Info(uuid):
                    pass
                counts[i] += 1
                next_at += 1.0 / hertz
                time.sleep(max(0.0, next_at - time.time()))

        threads = [threading.Thread(target=one, args=(i,)) for i in range(clients)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        load.calls = sum(counts)
    return load


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(repo, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--output", default=os.path.join(here, "results", "sila.json"))
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="platereader-sila-bench-")
    client_modules(folder)
    import AbsorbanceReader_pb2 as ar
    import AbsorbanceReader_pb2_grpc as rpc
    import SiLAFramework_pb2 as fw
    sim = rb.Simulator(os.path.join(args.build, "sim", "plate-reader-sim"), folder, 1.0, 2.0, 3.0)
    process = None
    try:
        process, port, pem = start_server(args.build, folder, sim)
        reader = rpc.AbsorbanceReaderStub(channel(port, pem))
        wait_idle(reader, ar)
        reads = []
        for _ in range(args.runs):
            uuid, figures = read_plate(reader, ar, fw, sim)
            reads.append(figures)
            wait_idle(reader, ar)
        time.sleep(2)   # the last "OD" answered, the streams closed
        idle = cpu_share(process.pid, 30)
        load = polling(port, pem, uuid, 20, 10)
        busy = cpu_share(process.pid, 20, load)
        result = {
            "read": reads,
            "read_median_s": statistics.median(r["measured_s"] for r in reads),
            "floor_median_s": statistics.median(r["floor_s"] for r in reads),
            "overhead_median": statistics.median(r["overhead"] for r in reads),
            "idle_cpu_share": idle,
            "polling_cpu_share": busy,
            "polling_calls_per_s": load.calls / 20.0,
        }
    finally:
        if process:
            process.send_signal(signal.SIGTERM)
            process.wait(30)
        sim.stop()
        shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.dirname(args.output), exist_ok=True)
    with open(args.output, "w") as f:
        json.dump(result, f, indent=2)
    print("ReadPlate request → result: %.3f s, floor %.3f s, %+.2f %% (runs: %s)" % (
        result["read_median_s"], result["floor_median_s"], 100 * result["overhead_median"],
        ", ".join("%+.2f" % (100 * r["overhead"]) for r in reads)))
    print("idle CPU over 30 s: %.3f %%" % (100 * idle))
    print("20 clients polling ReadPlate_Info at 10 Hz (%.0f calls/s): %.2f %% of one core" % (
        result["polling_calls_per_s"], 100 * busy))


if __name__ == "__main__":
    main()
