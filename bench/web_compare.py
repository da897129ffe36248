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

Each visit is the bench's own visit to our page (web_load.measure): the
first frame after the program's start, main() at the first visit, the page
process's memory once its paint area is ready and the sizes have settled,
the first command and 39 later ones (click to the next frame, the values
typed in at once), the memory after them, and main() at a reload."""

import os
import statistics
import sys

import web_load as W

# Each column of the table: its title, its unit, and its values in one
# visit as web_load.measure gives them.
COLUMNS = (("first frame", "ms", lambda r: [r["ready"]]),
           ("main(), first visit", "ms", lambda r: [r["main"]]),
           ("main(), later visit", "ms", lambda r: [r["later main"]]),
           ("first command", "ms", lambda r: r["clicks"][:1]),
           ("later commands", "ms", lambda r: r["clicks"][1:]),
           ("memory at the start", "KiB", lambda r: [r["memory"]]),
           ("memory after the commands", "KiB", lambda r: [r["memory in use"]]))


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
                result = W.measure(engine, "ours", url, os.path.join(work, "build-%d" % index), run)
                for values, (_, _, taken) in zip(results[index], COLUMNS):
                    values.extend(taken(result))
    finally:
        for server, _ in servers:
            server.terminate()
    print("%s, %d visits of each, interleaved:" % (engine, runs))
    print()
    print("| build | " + " | ".join("%s (%s)" % (title, unit) for title, unit, _ in COLUMNS) + " |")
    print("|---" * (len(COLUMNS) + 1) + "|")
    for folder, columns in zip(folders, results):
        print("| %s | %s |" % (folder, " | ".join(summary(values, unit) for values, (_, unit, _) in zip(columns, COLUMNS))))


if __name__ == "__main__":
    main(sys.argv)
