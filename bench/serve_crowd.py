#!/usr/bin/python3
"""The page's server under crowds of slow clients: for each limit of open
files and each crowd, the time a plain request for the module takes while
the crowd holds on and after it left, the server's share of a core and its
memory. Prints one Markdown table.

    serve_crowd.py FOLDER [CROWD...]

Every client talks to 127.0.0.1 only; each crowd stops after its
measurement."""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import crowd  # noqa: E402
from waiting import wait  # noqa: E402

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "serve.py")
INTERVAL = 5
LIMITS = (1024, 20000)


def start(folder, work, files):
    port_file = os.path.join(work, "port")
    if os.path.exists(port_file):
        os.remove(port_file)
    process = subprocess.Popen(["prlimit", "--nofile=%d:%d" % (files, files), "/usr/bin/python3", SERVE, "--port",
                                "0", "--port-file", port_file, folder],
                               stderr=open(os.path.join(work, "server-%d.log" % files), "w"))
    wait("the server's port", lambda: process.poll() is not None or os.path.exists(port_file))
    if process.poll() is not None:
        raise SystemExit("serve_crowd: the server did not start")
    with open(port_file) as file:
        return process, int(file.read())


def measure(folder, module, files, count, work):
    process, port = start(folder, work, files)
    try:
        before = crowd.timed_get(port, "/sailboat.wasm", module)
        slow = crowd.Crowd(port, count, INTERVAL).start()
        try:
            # Two rounds to fill the server, then a request after each of the
            # next four, while it is busiest.
            crowd.timed_rounds(slow, 2, port, "/sailboat.wasm", module)
            cpu, started = crowd.cpu_seconds(process.pid), time.monotonic()
            times = crowd.timed_rounds(slow, 4, port, "/sailboat.wasm", module)
            share = (crowd.cpu_seconds(process.pid) - cpu) / (time.monotonic() - started)
            memory = crowd.resident_kib(process.pid)
        finally:
            slow.stop()
        after = crowd.timed_get(port, "/sailboat.wasm", module)
        return before, statistics.median(times), max(times), after, share, memory, slow.reconnects
    finally:
        process.terminate()
        process.wait()


def main():
    folder = sys.argv[1]
    crowds = [int(n) for n in sys.argv[2:]] or [1000, 3000, 10000]
    with open(os.path.join(folder, "sailboat.wasm"), "rb") as file:
        module = file.read()
    if not crowd.raise_open_files(max(crowds)):
        raise SystemExit("serve_crowd: this machine allows fewer than %d open files" % max(crowds))
    print("| open files | slow clients | module alone | beside them, median (max) | after | server CPU | "
          "server memory | reconnects |")
    print("|---|---|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as work:
        for files in LIMITS:
            for count in crowds:
                before, median, most, after, share, memory, reconnects = measure(folder, module, files, count, work)
                print("| %s | %s | %.1f ms | %.1f ms (%.1f ms) | %.1f ms | %.0f %% | %d MiB | %s |"
                      % (format(files, ","), format(count, ","), 1000 * before, 1000 * median, 1000 * most,
                         1000 * after, 100 * share, memory // 1024, format(reconnects, ",")), flush=True)


if __name__ == "__main__":
    main()
