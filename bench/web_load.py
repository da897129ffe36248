#!/usr/bin/python3
"""The page against its floors, each figure beside a floor measured in the
same run: a plain HTML page with Form1's controls at their places, the same
style sheet, and no script; and the drawing floor, the same with a few lines
of canvas script that draw the boat. Prints the rows of bench.sh's table.

    web_load.py RUNS FOLDER ONE_FILE WORK

Times run from the navigation's start, with the browser already running and
showing a blank page, as each page's own performance timeline has them: the
page's mark at its first frame, and each page's first contentful paint."""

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
from waiting import wait  # noqa: E402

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
# The page's paint area made ready, which the page does once the program
# has started. WebKit takes up to a few hundred milliseconds for it where
# its first frame came early: memory read before it misses the canvas, and
# a first command before it waits for the rest.
CANVAS_READY = ("(() => { const m = performance.getEntriesByName('sailboat-canvas-ready');"
                " return m.length ? m[0].startTime : null; })()")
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
# Commands from a click to the frame that shows its picture: the first, a
# scale by 1 that draws the reset boat, then rotations by 7 degrees, each of
# which draws a new picture. The first time in the list is the first
# command's.
COMMAND_TIME = """(() => new Promise(done => {
  const q = (name) => document.querySelector('[data-name=' + name + ']');
  q('Edit1').value = '1';
  q('Edit2').value = '7';
  const times = [];
  const once = () => {
    const start = performance.now();
    (times.length ? q('Button2') : q('Button1')).click();
    requestAnimationFrame(() => {
      times.push(performance.now() - start);
      if (times.length < 40) setTimeout(once, 5); else done(times);
    });
  };
  once();
}))()"""
# main(), from the runtime's start to its end; the page has Form1 already.
MAIN_TIME = ("(() => { const a = performance.getEntriesByName('sailboat-ready'),"
             " b = performance.getEntriesByName('sailboat-main-done');"
             " return a.length && b.length ? b[0].startTime - a[0].startTime : null; })()")
TRANSFERRED = ("[performance.getEntriesByType('navigation')[0], ...performance.getEntriesByType('resource')]"
               ".reduce((sum, entry) => sum + (entry.transferSize || 0), 0)")


# The drawing floor's program: the boat drawn with the canvas's own paths,
# scaled and turned about its centre, at about the cost a picture must have.
DRAW_SCRIPT = """"use strict";
(() => {
  const X = [50, 105, 250, 275, 50, 140, 140, 145, 145, 275], Y = [200, 275, 275, 200, 195, 30, 195, 195, 15, 195];
  const q = (name) => document.querySelector("[data-name=" + name + "]");
  const g = q("PaintBox1").querySelector("canvas").getContext("2d");
  let k = 0, angle = 0;
  function draw() {
    g.fillStyle = "#fff";
    g.fillRect(0, 0, 800, 800);
    g.strokeRect(0.5, 0.5, 799, 799);
    const c = Math.cos(angle), s = Math.sin(angle);
    for (const [from, count, colour] of [[0, 4, "#8b4513"], [4, 3, "#f5f5f5"], [7, 3, "#f5f5f5"]]) {
      g.beginPath();
      for (let i = from; i < from + count; ++i) {
        const x = (X[i] - 160) * k, y = (Y[i] - 145) * k;
        g.lineTo(160 + x * c - y * s, 145 + x * s + y * c);
      }
      g.closePath();
      g.fillStyle = colour;
      g.fill();
      g.stroke();
    }
  }
  q("Button1").addEventListener("click", () => { k = Number(q("Edit1").value); angle = 0; draw(); });
  q("Button2").addEventListener("click", () => { angle += Number(q("Edit2").value) * Math.PI / 180; draw(); });
  performance.mark("sailboat-ready");
  requestAnimationFrame(() => performance.mark("sailboat-first-frame"));
})();
"""


def floor_page(folder, work, drawing=False):
    """Form1's labels, boxes and buttons in plain HTML at their places, and
    an empty canvas, with the page's own style sheet; the drawing floor has
    DRAW_SCRIPT too."""
    target = os.path.join(work, "floor-drawing" if drawing else "floor")
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    shutil.copy(os.path.join(folder, "sailboat.css"), target)
    parts = []
    for c in LAYOUT["Controls"]:
        style = "--left:%dpx;--top:%dpx;--width:%dpx;--height:%dpx" % (c["Left"], c["Top"], c["Width"], c["Height"])
        if c["Class"] == "TLabel":
            parts.append('<label class="control label" data-name="%s" style="%s;--background:rgb(185,209,234)">%s'
                         '</label>' % (c["Name"], style, html.escape(c["Caption"])))
        elif c["Class"] == "TEdit":
            parts.append('<input class="control edit" data-name="%s" style="%s;--background:rgb(215,228,242)"'
                         ' aria-label="%s">' % (c["Name"], style, html.escape(c["AccessibleName"])))
        elif c["Class"] == "TButton":
            parts.append('<button class="control button" data-name="%s" type="button" style="%s">%s</button>'
                         % (c["Name"], style, html.escape(c["Caption"])))
        else:
            parts.append('<div class="control paintbox" data-name="%s" style="%s"><canvas width="800" height="800">'
                         '</canvas></div>' % (c["Name"], style))
    page = ('<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8">'
            '<meta name="viewport" content="width=device-width, initial-scale=1"><title>Sailboat</title>'
            '<link rel="stylesheet" href="sailboat.css">%s</head><body><main><div class="form" style="--width:%dpx;'
            '--height:%dpx">%s</div></main></body></html>\n' % (
                '<script defer src="draw.js"></script>' if drawing else "", LAYOUT["ClientWidth"],
                LAYOUT["ClientHeight"], "".join(parts)))
    with open(os.path.join(target, "index.html"), "w", encoding="utf-8") as file:
        file.write(page)
    files = ["index.html", "sailboat.css"]
    if drawing:
        with open(os.path.join(target, "draw.js"), "w", encoding="utf-8") as file:
            file.write(DRAW_SCRIPT)
        files.append("draw.js")
    records = []
    for name in files:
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


# The process that holds a page, by what its command line says, among the
# descendants of the process that drives the browser.
CONTENT_PROCESS = {"chromium": b"--type=renderer", "firefox": b"-contentproc", "webkit": b"WebKitWebProcess"}


def driver_process(driver):
    if driver.name == "chromium":
        return driver.driver.service.process.pid
    return (driver.process if driver.name == "firefox" else driver.service).pid


def content_sizes(driver):
    """The proportional set size of each of the browser's content
    processes, in KiB, by process id."""
    children = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid) as file:
                parent = int(file.read().rsplit(")", 1)[1].split()[1])
            children.setdefault(parent, []).append(int(pid))
        except (OSError, ValueError, IndexError):
            continue
    sizes, pending = {}, [driver_process(driver)]
    while pending:
        pid = pending.pop()
        pending.extend(children.get(pid, []))
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as file:
                # Chromium writes its processes' arguments anew, with blanks.
                if CONTENT_PROCESS[driver.name] not in file.read():
                    continue
            with open("/proc/%d/smaps_rollup" % pid) as file:
                sizes[pid] = sum(int(line.split()[1]) for line in file if line.startswith("Pss:"))
        except OSError:
            continue
    return sizes


# Firefox starts a spare content process at a moment of its own, which would
# grow more than a small page's; without spares, the page's process is the
# one that grows.
NO_SPARE = {"firefox": {"dom.ipc.processPrelaunch.enabled": False}}


def settled_sizes(driver):
    """content_sizes once the browser's processes have settled: the same
    processes, and their sum within 1 % of the reading before."""
    readings = []

    def settled():
        readings.append(content_sizes(driver))
        if len(readings) < 2:
            return None
        before, now = readings[-2:]
        total = sum(now.values())
        if now and set(now) == set(before) and abs(total - sum(before.values())) <= total / 100:
            return now
        return None
    return wait("the content processes of %s settled" % driver.name, settled)


def page_memory(before, after):
    """The size of the content process that holds the page: of those after
    the visit, the one that grew most since the browser showed a blank page.
    Each browser keeps content processes of its own beside the page's."""
    if not after:
        raise SystemExit("bench: no content process found")
    return after[max(after, key=lambda pid: after[pid] - before.get(pid, 0))]


def fresh(folder):
    """An empty folder, for one browser's profile and logs."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)


def measure(engine, kind, url, work, run, throttled=False):
    """One visit in a fresh browser of engine to a page of kind: ours, the
    plain floor or the drawing floor. Form1 at the first contentful paint,
    the first frame and the content processes' memory; where the page has a
    program, its commands' times; for ours, main() at this first visit and
    at a later one."""
    folder = os.path.join(work, "%s-%d-%s%s" % (engine, run, kind, "-slow" if throttled else ""))
    fresh(folder)
    driver = drivers.launch(engine, folder, prefs=NO_SPARE.get(engine))
    try:
        if throttled:
            driver.cdp("Network.enable")
            driver.cdp("Network.emulateNetworkConditions", THROTTLE)
        driver.open("about:blank")
        blank = settled_sizes(driver)
        driver.open(url)
        result = {"ready": wait_for(driver, FLOOR_READY if kind == "floor" else OURS_READY)}
        # Form1 is in the page itself: it shows at the first contentful
        # paint, the floor's own measure.
        result["form1"] = wait_for(driver, FLOOR_READY)
        result["bytes"] = driver.eval(TRANSFERRED) if engine == "chromium" else 0
        if kind == "ours":
            result["main"] = wait_for(driver, MAIN_TIME)
            wait_for(driver, CANVAS_READY)
        result["memory"] = page_memory(blank, settled_sizes(driver))
        if kind != "floor" and not throttled:
            result["clicks"] = driver.eval(COMMAND_TIME)
            result["memory in use"] = page_memory(blank, settled_sizes(driver))
        if kind == "ours" and not throttled:
            driver.open(url)
            wait_for(driver, OURS_READY)
            result["later main"] = wait_for(driver, MAIN_TIME)
        return result
    finally:
        driver.close()


def command_at_once(engine, kind, url, work, run):
    """The picture of a command typed at once in the page of kind (ours or
    the drawing floor); Chromium's at 10 Mbit/s and 40 ms, the others'
    unthrottled. Each kind has a profile folder of its own: a browser that
    has just closed may still be writing into its folder."""
    folder = os.path.join(work, "%s-%d-command-%s" % (engine, run, kind))
    fresh(folder)
    driver = drivers.launch(engine, folder)
    try:
        if engine == "chromium":
            driver.cdp("Network.enable")
            driver.cdp("Network.emulateNetworkConditions", THROTTLE)
        # As the floor's, from a browser that shows a blank page already.
        driver.open("about:blank")
        driver.open(url)
        return driver.eval(COMMAND_AT_ONCE)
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
    """One row of the table; a figure without a floor (floor_name empty)
    is held to its limit alone."""
    if floor_name:
        ratio = ours / floor
        holds = ratio <= target_ratio and (limit is None or ours <= limit)
        targets = ["ratio ≤ %s" % target_ratio] if target_ratio != float("inf") else []
        floor_text, ratio_text = "%s %s %s" % (format(floor, ",.0f"), unit, spread(floor_values) if floor_values
                                               else ""), "%.2f" % ratio
    else:
        holds, targets, floor_text, ratio_text = limit is None or ours <= limit, [], "", ""
    targets += ["≤ %s %s" % (format(limit, ","), unit)] if limit else []
    print("| %s | %s %s %s | %s | %s | %s | %s | %s |" % (
        what, format(ours, ",.1f" if unit == "ms" else ",.0f"), unit, spread(ours_values) if ours_values else "",
        floor_name, floor_text, ratio_text, ", ".join(targets), "yes" if holds else "no"))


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
        server, drawing_url = drivers.browser.serve(floor_page(folder, work, drawing=True), work, "floor-drawing")
        servers.append(server)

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

        slow, slow_floor, command, drawn = [], [], [], []
        for run in range(runs):
            slow.append(measure("chromium", "ours", ours_url, work, run, True))
            slow_floor.append(measure("chromium", "floor", floor_url, work, run, True))
            command.append(command_at_once("chromium", "ours", ours_url, work, run))
            drawn.append(command_at_once("chromium", "drawing", drawing_url, work, run))
        ours_ready, floor_ready = [r["form1"] for r in slow], [r["form1"] for r in slow_floor]
        row("Chromium, 10 Mbit/s and 40 ms: Form1 (median of %d)" % runs, median(ours_ready), "plain HTML Form1",
            median(floor_ready), "ms", 1.15, 500, ours_ready, floor_ready)
        row("Chromium, 10 Mbit/s and 40 ms: the picture of a command typed at once", median(command),
            "plain HTML Form1", median(floor_ready), "ms", 1.8, 800, command, floor_ready)
        row("Chromium, 10 Mbit/s and 40 ms: the picture of a command typed at once", median(command),
            "the drawing floor's picture", median(drawn), "ms", 1.8, 800, command, drawn)
        row("Chromium, 10 Mbit/s and 40 ms: bytes transferred", median([r["bytes"] for r in slow]),
            "plain HTML Form1", median([r["bytes"] for r in slow_floor]), "bytes", float("inf"), 100_000)
        row("Chromium, 10 Mbit/s and 40 ms: main()", median([r["main"] for r in slow]), "", 0, "ms",
            float("inf"), 16, [r["main"] for r in slow])
        for engine in ("chromium", "firefox", "webkit"):
            name = engine.capitalize()
            ours, floors, drawing, commands, drawn = [], [], [], [], []
            for run in range(runs):
                ours.append(measure(engine, "ours", ours_url, work, run))
                floors.append(measure(engine, "floor", floor_url, work, run))
                drawing.append(measure(engine, "drawing", drawing_url, work, run))
                if engine != "chromium":
                    commands.append(command_at_once(engine, "ours", ours_url, work, run))
                    drawn.append(command_at_once(engine, "drawing", drawing_url, work, run))
            a, b = [r["form1"] for r in ours], [r["form1"] for r in floors]
            row("%s, unthrottled: Form1" % name, median(a), "plain HTML Form1", median(b), "ms", 1.15, None, a, b)
            if engine != "chromium":
                row("%s, unthrottled: the picture of a command typed at once" % name, median(commands),
                    "plain HTML Form1", median(b), "ms", 1.8, None, commands, b)
                row("%s, unthrottled: the picture of a command typed at once" % name, median(commands),
                    "the drawing floor's picture", median(drawn), "ms", 1.8, None, commands, drawn)
            a = [r["ready"] for r in ours]
            row("%s, unthrottled: first frame" % name, median(a), "plain HTML Form1", median(b), "ms",
                1.5, None, a, [r["form1"] for r in floors])
            a, b = [r["memory"] for r in ours], [r["memory"] for r in floors]
            row("%s: content process memory (PSS)" % name, median(a), "plain HTML Form1", median(b), "KiB", 1.3,
                None, a, b)
            a, b = [r["memory in use"] for r in ours], [r["memory in use"] for r in drawing]
            row("%s: content process memory after 40 commands" % name, median(a), "drawing floor", median(b), "KiB",
                1.3, None, a, b)
            a = [r["main"] for r in ours]
            row("%s, unthrottled: main(), a first visit" % name, median(a), "", 0, "ms", float("inf"), None, a)
            a = [r["later main"] for r in ours]
            row("%s, unthrottled: main(), a later visit" % name, median(a), "", 0, "ms", float("inf"), 16, a)
            a, b = [r["clicks"][0] for r in ours], [r["clicks"][0] for r in drawing]
            row("%s: the first command, click to its frame" % name, median(a), "drawing floor", median(b), "ms",
                float("inf"), 16, a, b)
            a = [t for r in ours for t in r["clicks"][1:]]
            b = [t for r in drawing for t in r["clicks"][1:]]
            row("%s: a later command, click to its frame (median of %d)" % (name, len(a)), median(a),
                "drawing floor", median(b), "ms", float("inf"), 16)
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
