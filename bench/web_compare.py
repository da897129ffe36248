#!/usr/bin/python3
"""Builds of the page side by side, for a change whose gain is smaller than
the spread between two runs of bench.sh: each folder's page visited in turn,
round after round, each visit in a fresh browser, and the medians printed
with their ranges.

    web_compare.py ENGINE RUNS WORK [--floor] [--slow] FOLDER...

ENGINE is chromium, firefox or webkit; each FOLDER holds a built page, as
`./web.sh --out DIR` leaves one in DIR/sailboat-VERSION-web from a changed
copy of the tree. WORK takes the browsers' profiles. Firefox needs
SAILBOAT_NPM_TOOLS, as bench.sh sets it. With --floor the plain HTML floor,
made from the first folder's style sheet as bench.sh makes it, takes its
turn in every round too, and each build's Form1 is given as a ratio to the
floor's median as well. With --slow (Chromium only) every visit is made at
10 Mbit/s and 40 ms, as bench.sh's first rows are, and has no commands.

Each visit is the bench's own visit (web_load.measure): Form1 at the first
contentful paint, the first frame after the program's start, main() at the
first visit, the page process's memory once its paint area is ready and
the sizes have settled, the first command and 39 later ones (click to the
next frame, the values typed in at once), the memory after them, and
main() at a reload. The floor has only what it shows: Form1, its first
frame and its memory."""

import os
import statistics
import sys

import web_load as W


def one(key):
    """A column's values in one visit: the figure of that name, where the
    visit has it."""
    return lambda result: [result[key]] if key in result else []


# Each column of the table: its title, its unit, and its values in one
# visit as web_load.measure gives them; none where the floor has no such
# figure.
COLUMNS = (("Form1", "ms", one("form1")),
           ("first frame", "ms", one("ready")),
           ("main(), first visit", "ms", one("main")),
           ("main(), later visit", "ms", one("later main")),
           ("first command", "ms", lambda r: r.get("clicks", [])[:1]),
           ("later commands", "ms", lambda r: r.get("clicks", [])[1:]),
           ("memory at the start", "KiB", one("memory")),
           ("memory after the commands", "KiB", one("memory in use")))


def summary(values, unit):
    if not values:
        return "–"
    median = statistics.median(values)
    if unit == "KiB":
        return "%d (%d–%d)" % (median, min(values), max(values))
    return "%.1f (%.1f–%.1f)" % (median, min(values), max(values))


def main(argv):
    options = set()
    while len(argv) > 4 and argv[4] in ("--floor", "--slow"):
        options.add(argv.pop(4))
    with_floor, slow = "--floor" in options, "--slow" in options
    if len(argv) < 5 or argv[1] not in W.CONTENT_PROCESS or (slow and argv[1] != "chromium"):
        raise SystemExit(__doc__)
    engine, runs, work, folders = argv[1], int(argv[2]), argv[3], argv[4:]
    os.makedirs(work, exist_ok=True)
    pages = [(folder, "ours") for folder in folders]
    if with_floor:
        pages.append((W.floor_page(folders[0], work), "floor"))
    servers = [W.drivers.browser.serve(folder, work, "compare-%d" % index) for index, (folder, _) in enumerate(pages)]
    results = [[[] for _ in COLUMNS] for _ in pages]
    try:
        for run in range(runs):
            # Interleaved, so that a machine that slows down slows every build.
            for index, ((_, kind), (_, url)) in enumerate(zip(pages, servers)):
                result = W.measure(engine, kind, url, os.path.join(work, "build-%d" % index), run, slow)
                for values, (_, _, taken) in zip(results[index], COLUMNS):
                    values.extend(taken(result))
    finally:
        for server, _ in servers:
            server.terminate()
    print("%s%s, %d visits of each, interleaved:" % (engine, " at 10 Mbit/s and 40 ms" if slow else "", runs))
    print()
    titles = ["%s (%s)" % (title, unit) for title, unit, _ in COLUMNS]
    if with_floor:
        titles.insert(1, "Form1 against the floor")
    print("| build | " + " | ".join(titles) + " |")
    print("|---" * (len(titles) + 1) + "|")
    floor_form1 = statistics.median(results[-1][0]) if with_floor else None
    for (folder, kind), columns in zip(pages, results):
        cells = [summary(values, unit) for values, (_, unit, _) in zip(columns, COLUMNS)]
        if with_floor:
            cells.insert(1, "%.2f" % (statistics.median(columns[0]) / floor_form1))
        print("| %s | %s |" % ("the plain floor" if kind == "floor" else folder, " | ".join(cells)))


if __name__ == "__main__":
    main(sys.argv)
