#!/usr/bin/python3
"""The page against its floor, each figure beside the floor measured in the
same run: a plain HTML page with Form1's controls at their places, the same
style sheet, and no script. Prints the rows of bench.sh's table.

    web_load.py RUNS FOLDER ONE_FILE WORK

Times run from the navigation's start, with the browser already running,
as each page's own performance timeline has them: the page's mark at its
first frame, the floor's first contentful paint."""

import gzip
import hashlib
import html
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
import drivers  # noqa: E402

with open(os.path.join(HERE, "..", "resources", "layouts", "Form1.json"), encoding="utf-8") as _file:
    LAYOUT = json.load(_file)

# A classroom's network on a good day: 10 Mbit/s with 40 ms of latency.
THROTTLE = {"offline": False, "latency": 40, "downloadThroughput": 1_250_000, "uploadThroughput": 1_250_000}
# What the page needs to run; icons and licences aside.
NEEDED = ("index.html", "sailboat.css", "sailboat-page.js", "sailboat.js", "sailboat.wasm")

OURS_READY = ("(() => { const m = performance.getEntriesByName('sailboat-first-frame');"
              " return m.length ? m[0].startTime : null; })()")
FLOOR_READY = ("(() => { const p = performance.getEntriesByType('paint').filter(e => e.name === 'first-contentful-paint');"
               " return p.length ? p[0].startTime : null; })()")
# A command typed at once: as soon as Form1 stands, a scale by 1; the time
# at which its picture's frame comes.
COMMAND_AT_ONCE = """(() => new Promise(done => {
  const go = () => {
    const edit = document.querySelector('[data-name=Edit1]'), button = document.querySelector('[data-name=Button1]');
    if (!edit || !performance.getEntriesByName('sailboat-ready').length) return setTimeout(go, 1);
    edit.value = '1'; button.click();
    requestAnimationFrame(() => done(performance.now()));
  };
  go();
}))()"""
# One command from its click to the frame that shows its picture.
COMMAND_TIME = """(() => new Promise(done => {
  const edit = document.querySelector('[data-name=Edit2]'), button = document.querySelector('[data-name=Button2]');
  edit.value = '7';
  const times = [];
  const once = () => {
    const start = performance.now();
    button.click();
    requestAnimationFrame(() => {
      times.push(performance.now() - start);
      if (times.length < 40) setTimeout(once, 5); else done(times);
    });
  };
  once();
}))()"""
TRANSFERRED = ("[performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')]"
               ".reduce((sum, entry) => sum + (entry.transferSize || 0), 0)")


def floor_page(folder, work):
    """Form1's labels, boxes and buttons in plain HTML at their places, and
    an empty canvas, with the page's own style sheet."""
    target = os.path.join(work, "floor")
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    shutil.copy(os.path.join(folder, "sailboat.css"), target)
    parts = []
    for c in LAYOUT["Controls"]:
        style = "--left:%dpx;--top:%dpx;--width:%dpx;--height:%dpx" % (c["Left"], c["Top"], c["Width"], c["Height"])
        if c["Class"] == "TLabel":
            parts.append('<label class="control label" style="%s;--background:rgb(185,209,234)">%s</label>'
                         % (style, html.escape(c["Caption"])))
        elif c["Class"] == "TEdit":
            parts.append('<input class="control edit" style="%s;--background:rgb(215,228,242)" aria-label="%s">'
                         % (style, html.escape(c["AccessibleName"])))
        elif c["Class"] == "TButton":
            parts.append('<button class="control button" type="button" style="%s">%s</button>'
                         % (style, html.escape(c["Caption"])))
        else:
            parts.append('<div class="control paintbox" style="%s"><canvas width="800" height="800"></canvas></div>'
                         % style)
    page = ('<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8">'
            '<meta name="viewport" content="width=device-width, initial-scale=1"><title>Sailboat</title>'
            '<link rel="stylesheet" href="sailboat.css"></head><body><main><div class="form" style="--width:%dpx;'
            '--height:%dpx">%s</div></main></body></html>\n' % (LAYOUT["ClientWidth"], LAYOUT["ClientHeight"],
                                                              "".join(parts)))
    with open(os.path.join(target, "index.html"), "w", encoding="utf-8") as file:
        file.write(page)
    records = []
    for name in ("index.html", "sailboat.css"):
        data = open(os.path.join(target, name), "rb").read()
        open(os.path.join(target, name + ".br"), "wb").write(
            subprocess.run(["brotli", "-c", "-q", "11", "-"], input=data, check=True, capture_output=True).stdout)
        records.append("%s  %s\n" % (hashlib.sha256(data).hexdigest(), name))
    # The server sends a twin only for the file it is recorded to be made from.
    with open(os.path.join(target, "twins.sha256"), "w") as file:
        file.write("".join(records))
    return target


def wait_for(driver, expression, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = driver.eval(expression)
        if value is not None:
            return value
        time.sleep(0.02)
    raise SystemExit("bench: %s did not come within %d s" % (expression[:60], seconds))


def renderer_memory(driver):
    """The proportional set size of the renderer processes of one Chromium,
    in KiB: the page's content process. They are found among the
    descendants of its chromedriver."""
    children = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as file:
                parent = int(file.read().rsplit(")", 1)[1].split()[1])
            children.setdefault(parent, []).append(int(pid))
        except (OSError, ValueError, IndexError):
            continue
    total, pending = 0, [driver.driver.service.process.pid]
    while pending:
        pid = pending.pop()
        pending.extend(children.get(pid, []))
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as file:
                # Chromium writes its processes' arguments anew, with blanks.
                if b"--type=renderer" not in file.read():
                    continue
            with open("/proc/%d/smaps_rollup" % pid) as file:
                total += sum(int(line.split()[1]) for line in file if line.startswith("Pss:"))
        except OSError:
            continue
    return total


def fresh(folder):
    """An empty folder, for one browser's profile and logs."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)


def measure_chromium(url, work, run, throttled):
    folder = os.path.join(work, "chromium-%d-%s" % (run, "slow" if throttled else "fast"))
    fresh(folder)
    driver = drivers.Chromium(folder)
    try:
        if throttled:
            driver.cdp("Network.enable")
            driver.cdp("Network.emulateNetworkConditions", THROTTLE)
        driver.open("about:blank")
        driver.open(url)
        floor = "floor" in url
        ready = wait_for(driver, FLOOR_READY if floor else OURS_READY)
        # Form1 is in the page itself: it shows at the first contentful
        # paint, the floor's own measure.
        result = {"ready": ready, "form1": wait_for(driver, FLOOR_READY), "bytes": driver.eval(TRANSFERRED)}
        if not floor:
            time.sleep(0.5)
            result["memory"] = renderer_memory(driver)
            result["clicks"] = driver.eval(COMMAND_TIME)
        else:
            time.sleep(0.5)
            result["memory"] = renderer_memory(driver)
        return result
    finally:
        driver.close()


def command_at_once(engine, url, work, run):
    """The picture of a command typed at once; Chromium's at 10 Mbit/s and
    40 ms, the others' unthrottled."""
    folder = os.path.join(work, "%s-%d-command" % (engine, run))
    fresh(folder)
    driver = drivers.launch(engine, folder)
    try:
        if engine == "chromium":
            driver.cdp("Network.enable")
            driver.cdp("Network.emulateNetworkConditions", THROTTLE)
            driver.open("about:blank")
        driver.open(url)
        return driver.eval(COMMAND_AT_ONCE)
    finally:
        driver.close()


def measure_engine(engine, url, work, run):
    """First frame unthrottled and a command's time, in Firefox or WebKit."""
    folder = os.path.join(work, "%s-%d" % (engine, run))
    fresh(folder)
    driver = drivers.launch(engine, folder)
    try:
        driver.open(url)
        floor = "floor" in url
        result = {"ready": wait_for(driver, FLOOR_READY if floor else OURS_READY)}
        # As in Chromium, Form1 at the first contentful paint.
        result["form1"] = wait_for(driver, FLOOR_READY)
        if not floor:
            result["clicks"] = driver.eval(COMMAND_TIME)
        return result
    finally:
        driver.close()


def sizes(folder):
    rows = []
    for name in NEEDED:
        data = open(os.path.join(folder, name), "rb").read()
        br = subprocess.run(["brotli", "-c", "-q", "11", "-"], input=data, check=True, capture_output=True).stdout
        rows.append((name, len(data), len(gzip.compress(data, 9, mtime=0)), len(br)))
    return rows


def median(values):
    return statistics.median(values)


def spread(values):
    return "(%.0f–%.0f)" % (min(values), max(values))


def row(what, ours, floor_name, floor, unit, target_ratio, limit=None, ours_values=(), floor_values=()):
    ratio = ours / floor if floor else float("nan")
    holds = ratio <= target_ratio and (limit is None or ours <= limit)
    target = "ratio ≤ %s" % target_ratio + (", ≤ %s %s" % (format(limit, ","), unit) if limit else "")
    print("| %s | %s %s %s | %s | %s %s %s | %.2f | %s | %s |" % (
        what, format(ours, ",.0f"), unit, spread(ours_values) if ours_values else "", floor_name,
        format(floor, ",.0f"), unit, spread(floor_values) if floor_values else "", ratio, target,
        "yes" if holds else "no"))


def lighthouse(tools, url, work):
    """Lighthouse's scores at its mobile preset, its default, in a Chromium
    of its own; None where the tools are not given."""
    if not tools:
        return None
    report = os.path.join(work, "lighthouse.json")
    flags = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--disable-quic",
             "--user-data-dir=" + os.path.join(work, "lighthouse-profile")]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")
    subprocess.run([os.path.join(tools, "node_modules", ".bin", "lighthouse"), url, "--quiet", "--output=json",
                    "--output-path=" + report, "--chrome-flags=" + " ".join(flags)], check=True,
                   env=dict(os.environ, CHROME_PATH=os.environ.get("CHROMIUM", "/usr/bin/chromium")))
    with open(report) as file:
        result = json.load(file)
    return {name: category["score"] for name, category in result["categories"].items()}, result["audits"]


def main():
    runs, folder, one_file, work = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    os.makedirs(work, exist_ok=True)
    floor = floor_page(folder, work)
    servers = []
    try:
        server, ours_url = drivers.browser.serve(folder, work, "ours")
        servers.append(server)
        server, floor_url = drivers.browser.serve(floor, work, "floor")
        servers.append(server)
        floor_url += "?floor"

        print("| file | raw | gzip -9 | brotli -q 11 |")
        print("|---|---|---|---|")
        table = sizes(folder)
        for name, raw, gz, br in table:
            print("| %s | %s | %s | %s |" % (name, format(raw, ","), format(gz, ","), format(br, ",")))
        total = [sum(r[i] for r in table) for i in (1, 2, 3)]
        print("| all the page needs | %s | %s | %s |" % tuple(format(t, ",") for t in total))
        print("| one-file page | %s | | |" % format(os.path.getsize(one_file), ","))
        print()
        print("| measured | ours | floor | floor's | ratio | target | holds |")
        print("|---|---|---|---|---|---|---|")
        brotli_floor = sum(os.path.getsize(os.path.join(floor, n + ".br")) for n in ("index.html", "sailboat.css"))
        row("first visit, brotli, bytes the page needs", total[2], "plain HTML Form1", brotli_floor, "bytes",
            float("inf"), 100_000)
        print("| one-file page | %s bytes | | | | ≤ 150,000 bytes | %s |" % (
            format(os.path.getsize(one_file), ","), "yes" if os.path.getsize(one_file) <= 150_000 else "no"))

        slow, slow_floor, command, fast, fast_floor = [], [], [], [], []
        for run in range(runs):
            slow.append(measure_chromium(ours_url, work, run, True))
            slow_floor.append(measure_chromium(floor_url, work, run, True))
            command.append(command_at_once("chromium", ours_url, work, run))
            fast.append(measure_chromium(ours_url, work, run, False))
            fast_floor.append(measure_chromium(floor_url, work, run, False))
        ours_ready, floor_ready = [r["form1"] for r in slow], [r["form1"] for r in slow_floor]
        row("Chromium, 10 Mbit/s and 40 ms: Form1 (median of %d)" % runs, median(ours_ready), "plain HTML Form1",
            median(floor_ready), "ms", 1.15, 500, ours_ready, floor_ready)
        row("Chromium, 10 Mbit/s and 40 ms: the picture of a command typed at once", median(command),
            "plain HTML Form1", median(floor_ready), "ms", 1.8, 800, command, floor_ready)
        row("Chromium, 10 Mbit/s and 40 ms: bytes transferred", median([r["bytes"] for r in slow]),
            "plain HTML Form1", median([r["bytes"] for r in slow_floor]), "bytes", float("inf"), 100_000)
        row("Chromium, unthrottled: first frame", median([r["ready"] for r in fast]), "plain HTML Form1",
            median([r["ready"] for r in fast_floor]), "ms", 1.5, None, [r["ready"] for r in fast],
            [r["ready"] for r in fast_floor])
        row("Chromium: content process memory (PSS)", median([r["memory"] for r in fast]), "plain HTML Form1",
            median([r["memory"] for r in fast_floor]), "KiB", 1.3)
        clicks = [t for r in fast for t in r["clicks"]]
        print("| Chromium: a command, click to its frame (median of %d) | %.1f ms | | | | ≤ 16 ms | %s |" % (
            len(clicks), median(clicks), "yes" if median(clicks) <= 16 else "no"))
        for engine in ("firefox", "webkit"):
            ours, floors, commands = [], [], []
            for run in range(runs):
                ours.append(measure_engine(engine, ours_url, work, run))
                floors.append(measure_engine(engine, floor_url, work, run))
                commands.append(command_at_once(engine, ours_url, work, run))
            a, b = [r["form1"] for r in ours], [r["form1"] for r in floors]
            row("%s, unthrottled: Form1" % engine.capitalize(), median(a), "plain HTML Form1", median(b), "ms",
                1.15, None, a, b)
            row("%s, unthrottled: the picture of a command typed at once" % engine.capitalize(), median(commands),
                "plain HTML Form1", median(b), "ms", 1.8, None, commands, b)
            a = [r["ready"] for r in ours]
            row("%s, unthrottled: first frame" % engine.capitalize(), median(a), "plain HTML Form1", median(b), "ms",
                1.5, None, a, b)
            clicks = [t for r in ours for t in r["clicks"]]
            print("| %s: a command, click to its frame (median of %d) | %.1f ms | | | | ≤ 16 ms | %s |" % (
                engine.capitalize(), len(clicks), median(clicks), "yes" if median(clicks) <= 16 else "no"))
        scores = lighthouse(os.environ.get("SAILBOAT_LIGHTHOUSE"), ours_url, work)
        if scores:
            categories, audits = scores
            for name, target in (("performance", 0.95), ("accessibility", 1.0), ("best-practices", 1.0),
                                 ("seo", 1.0)):
                print("| Lighthouse 12.2.3, mobile: %s | %.2f | | | | ≥ %.2f | %s |" % (
                    name, categories[name], target, "yes" if categories[name] >= target else "no"))
            print("| Lighthouse: first contentful paint, time to interactive, total blocking time | %s, %s, %s | | | "
                  "| | |" % tuple(audits[a]["displayValue"] for a in
                                  ("first-contentful-paint", "interactive", "total-blocking-time")))
    finally:
        for server in servers:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
