#!/usr/bin/python3
"""The page's load in Debian's Chromium against a plain Qt program's page
built with the same Qt: the time from opening the page to the first frame
the program draws, and what a browser transfers, compressed with gzip and
with brotli. Prints the rows of bench.sh's table.

    web_load.py RUNS OURS_FOLDER OURS_MODULE FLOOR_FOLDER FLOOR_MODULE WORK"""

import gzip
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
import browser  # noqa: E402

# Every WebGL context the page makes notes the time of its first draw call,
# counted from the start of the navigation.
FIRST_DRAW = """
(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    const context = getContext.call(this, type, attributes);
    if (context && !context.sailboatWatched && /webgl/.test(type)) {
      context.sailboatWatched = true;
      for (const name of ["drawArrays", "drawElements"]) {
        const draw = context[name].bind(context);
        context[name] = function (...rest) {
          if (window.sailboatFirstDraw === undefined)
            window.sailboatFirstDraw = performance.now();
          return draw(...rest);
        };
      }
    }
    return context;
  };
})();
"""


# The network of a classroom on a good day: 10 Mbit/s with 40 ms of latency,
# as Chromium's throttling gives it.
THROTTLE = {"offline": False, "latency": 40, "downloadThroughput": 1_250_000, "uploadThroughput": 1_250_000}

TRANSFERRED = """
return [performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')]
  .reduce((sum, entry) => sum + (entry.transferSize || 0), 0);"""

OFFLINE_READY = """const done = arguments[arguments.length - 1];
Promise.race([navigator.serviceWorker.ready, new Promise(r => setTimeout(r, 2000))]).then(
  () => done(Boolean(navigator.serviceWorker.controller)), () => done(false));"""


def first_draw(driver, url):
    driver.get(url)
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        value = driver.execute_script("return window.sailboatFirstDraw")
        if value is not None:
            return value, driver.execute_script(TRANSFERRED)
        time.sleep(0.02)
    raise SystemExit("bench: %s drew nothing within 120 s" % url)


def visits(url, work, run):
    """The first visit with an empty profile, through the throttled network
    and a compressing server, then the second, once the offline worker has
    the page: each visit's time to the first frame and bytes transferred."""
    driver = browser.chromium(os.path.join(work, "profile-%d" % run))
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_DRAW})
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.emulateNetworkConditions", THROTTLE)
        first = first_draw(driver, url)
        deadline = time.monotonic() + 60
        while not driver.execute_async_script(OFFLINE_READY):
            if time.monotonic() > deadline:
                raise SystemExit("bench: the offline worker of %s took no control" % url)
        second = first_draw(driver, url)
        return first, second
    finally:
        driver.quit()


def transferred(folder, module):
    files = [os.path.join(folder, name) for name in ("index.html", module + ".js", module + ".wasm")]
    raw = sum(os.path.getsize(path) for path in files)
    gz = sum(len(gzip.compress(open(path, "rb").read(), 9)) for path in files)
    br = sum(len(subprocess.run(["brotli", "-c", "-q", "11", path], check=True, capture_output=True).stdout)
             for path in files)
    return raw, gz, br


def row(what, unit, ours, floor, target, ours_range="", floor_range=""):
    ratio = ours / floor
    print("| %s | %s %s%s | plain Qt program, same controls, same Qt | %s %s%s | %.3f | ratio ≤ %s | %s |" % (
        what, format(ours, ",.0f"), unit, ours_range, format(floor, ",.0f"), unit, floor_range, ratio, target,
        "yes" if ratio <= target else "no"))


def main():
    runs, ours, ours_module, floor, floor_module, work = sys.argv[1:]
    runs = int(runs)
    os.makedirs(work, exist_ok=True)
    servers = []
    try:
        try:
            server, ours_url = browser.serve(ours, work, "ours")
            servers.append(server)
            server, floor_url = browser.serve(floor, work, "floor")
            servers.append(server)
        except RuntimeError as error:
            raise SystemExit("bench: %s" % error)
        results = {"ours": [], "floor": []}
        for run in range(runs):
            results["ours"].append(visits(ours_url, work, 2 * run))
            results["floor"].append(visits(floor_url, work, 2 * run + 1))
    finally:
        for server in servers:
            server.terminate()
            server.wait()

    def spread(values):
        return " (%.0f–%.0f)" % (min(values), max(values))

    def figures(who, visit, what):
        return [result[visit][what] for result in results[who]]
    for visit, name, target in ((0, "first visit", 3000), (1, "second visit, from the offline worker", 500)):
        ours_times, floor_times = figures("ours", visit, 0), figures("floor", visit, 0)
        row("%s at 10 Mbit/s and 40 ms, until the first frame (median, range of %d)" % (name, runs), "ms",
            statistics.median(ours_times), statistics.median(floor_times), 1.1,
            spread(ours_times), spread(floor_times))
        print("| %s: at most %d ms | %.0f ms | | | | | %s |" % (
            name, target, statistics.median(ours_times),
            "yes" if statistics.median(ours_times) <= target else "no"))
        ours_bytes, floor_bytes = figures("ours", visit, 1), figures("floor", visit, 1)
        if visit == 0:
            row("%s, bytes transferred (median)" % name, "bytes", statistics.median(ours_bytes),
                statistics.median(floor_bytes), 1.1)
        else:
            # Next to nothing on both sides: a ratio would say nothing.
            print("| %s, bytes transferred (median) | %s bytes | plain Qt program | %s bytes | | | |" % (
                name, format(statistics.median(ours_bytes), ",.0f"), format(statistics.median(floor_bytes), ",.0f")))
    ours_size = transferred(ours, ours_module)
    floor_size = transferred(floor, floor_module)
    row("page transferred, gzip -9", "bytes", ours_size[1], floor_size[1], 1.1)
    row("page transferred, brotli -q 11", "bytes", ours_size[2], floor_size[2], 1.1)
    row("page, uncompressed", "bytes", ours_size[0], floor_size[0], 1.1)


if __name__ == "__main__":
    main()
