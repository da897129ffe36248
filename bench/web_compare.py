#!/usr/bin/python3
"""Builds of the page side by side, for a change whose gain is smaller than
the spread between two runs of bench.sh: each folder's page visited in turn,
round after round, each visit in a fresh browser, and the medians printed
with their ranges.

    web_compare.py ENGINE RUNS WORK FOLDER...

ENGINE is chromium, firefox or webkit; each FOLDER holds a built page, as
`./web.sh --out DIR` leaves one in DIR/sailboat-VERSION-web from a changed
copy of the tree. WORK takes the browsers' profiles. Firefox needs
SAILBOAT_NPM_TOOLS, as bench.sh sets it.

A visit measures the first frame after the program's start, main() at the
first visit, the page process's memory once its paint area is ready and
the sizes have settled, the first command and 39 later ones (click to the
next frame, the values typed in at once), the memory after them, and main()
at a reload."""

import os
import statistics
import sys

import web_load as W

COLUMNS = (("first frame", "ms"), ("main(), first visit", "ms"), ("main(), later visit", "ms"),
           ("first command", "ms"), ("later commands", "ms"), ("memory at the start", "KiB"),
           ("memory after the commands", "KiB"))


def visit(engine, url, folder):
    """One visit in a fresh browser: the row of COLUMNS, later commands as a
    list of their own."""
    W.fresh(folder)
    driver = W.drivers.launch(engine, folder, prefs=W.NO_SPARE.get(engine))
    try:
        driver.open("about:blank")
        blank = W.settled_sizes(driver)
        driver.open(url)
        first_frame = W.wait_for(driver, W.OURS_READY)
        main = W.wait_for(driver, W.MAIN_TIME)
        W.wait_for(driver, W.CANVAS_READY)
        memory = W.page_memory(blank, W.settled_sizes(driver))
        clicks = driver.eval(W.COMMAND_TIME)
        in_use = W.page_memory(blank, W.settled_sizes(driver))
        driver.open(url)
        W.wait_for(driver, W.OURS_READY)
        later = W.wait_for(driver, W.MAIN_TIME)
        return [first_frame, main, later, clicks[0], clicks[1:], memory, in_use]
    finally:
        driver.close()


def summary(values, unit):
    median = statistics.median(values)
    if unit == "KiB":
        return "%d (%d–%d)" % (median, min(values), max(values))
    return "%.1f (%.1f–%.1f)" % (median, min(values), max(values))


def main(argv):
    if len(argv) < 5 or argv[1] not in W.CONTENT_PROCESS:
        raise SystemExit(__doc__)
    engine, runs, work, folders = argv[1], int(argv[2]), argv[3], argv[4:]
    os.makedirs(work, exist_ok=True)
    servers = [W.drivers.browser.serve(folder, work, "compare-%d" % index) for index, folder in enumerate(folders)]
    results = [[[] for _ in COLUMNS] for _ in folders]
    try:
        for run in range(runs):
            # Interleaved, so that a machine that slows down slows every build.
            for index, (_, url) in enumerate(servers):
                row = visit(engine, url, os.path.join(work, "%s-%d-%d" % (engine, index, run)))
                for column, value in enumerate(row):
                    results[index][column].extend(value if isinstance(value, list) else [value])
    finally:
        for server, _ in servers:
            server.terminate()
    print("%s, %d visits of each, interleaved:" % (engine, runs))
    print()
    print("| build | " + " | ".join("%s (%s)" % column for column in COLUMNS) + " |")
    print("|---" * (len(COLUMNS) + 1) + "|")
    for folder, columns in zip(folders, results):
        print("| %s | %s |" % (folder, " | ".join(summary(values, unit) for values, (_, unit) in zip(columns, COLUMNS))))


if __name__ == "__main__":
    main(sys.argv)
