"""Waits for a state, never for a time, for the Python tests, their
browsers and servers, and the benchmarks: each wait ends as soon as its
state comes, and fails only after one generous budget, TIMEOUT, so that a
fast machine loses nothing and a loaded one has the time it needs. The
shell tests have the same in waits.sh."""

import time

TIMEOUT = 60


class Failure(Exception):
    pass


def wait(what, condition, seconds=TIMEOUT):
    """Asks condition again until it gives something true, and returns that;
    a Failure naming what once the budget is up."""
    deadline = time.monotonic() + seconds
    while True:
        last = condition()
        if last:
            return last
        if time.monotonic() > deadline:
            raise Failure("%s: not within %d s" % (what, seconds))
        time.sleep(0.05)
