#!/usr/bin/python3
"""Mechanical mutation testing of the GUI-free code.

Makes every single-token mutant of runtime/, geometry/ and curve/ (the
curve window's own Unit2 aside): relational, arithmetic, logical and
increment operators, integer constants plus and minus one and to zero, true
and false, and deleted statements. Each is built in a scratch copy of the
tree whose build folders are made once and keep every object the mutant does
not touch; then the unit and widget tests run, and, if they pass, every fuzz
target over its seed corpus. A mutant is killed when any of them fails,
survives when all pass, times out when a suite runs past three times its own
time on the unchanged code, and did not compile when its build fails.

    mutate.py [--jobs N] [--only PATH_SUBSTRING] [--list] [--out REPORT]

Mutants listed in equivalent.txt beside this file, as "ID  # reason", are
skipped: they cannot change behaviour. Survivors are listed with their
file, line and change."""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
FOLDERS = ("runtime", "geometry", "curve")
# GUI code that lives beside the curve's model, and the sine and cosine of
# the WebAssembly build, which nothing built here compiles.
EXCLUDED = ("curve/Unit2.cpp", "curve/Unit2.h", "geometry/ExtendedTrig_binary128.cpp")
FUZZ_TARGETS = ("parse_integer", "parse_real", "figure", "curve")
# C++ lets a compiler assume that a loop without side effects ends, and so
# drop a loop that a mutant made endless: the mutant would then pass for
# equivalent although it hangs in a build that keeps the loop.
NO_FINITE_LOOPS = "-DCMAKE_CXX_FLAGS=-fno-finite-loops"

RELATIONAL = {"<": ["<=", ">"], "<=": ["<", ">"], ">": [">=", "<"], ">=": [">", "<"], "==": ["!="], "!=": ["=="]}
ARITHMETIC = {"+": ["-", "*"], "-": ["+", "*"], "*": ["/", "+"], "/": ["*", "-"], "%": ["*", "/"],
              "+=": ["-="], "-=": ["+="], "*=": ["/="], "/=": ["*="],
              "<<": [">>"], ">>": ["<<"], "&": ["|"], "|": ["&"], "^": ["&"]}
LOGICAL = {"&&": ["||"], "||": ["&&"]}
INCREMENT = {"++": ["--"], "--": ["++"]}

# A binary operator stands between blanks in this tree's formatting; what has
# no blank around it (template brackets, unary minus, pointers) is left alone.
BINARY = re.compile(r"(?<=\s)(<<|>>|<=|>=|==|!=|&&|\|\||\+=|-=|\*=|/=|<|>|\+|-|\*|/|%|&|\||\^)(?=\s)")
INCREMENTS = re.compile(r"\+\+|--")
NOT = re.compile(r"!(?!=)")
INTEGER = re.compile(r"(?<![\w.])(0[xX][0-9A-Fa-f]+|\d+)([uUlL]*)(?![\w.])")
BOOLEAN = re.compile(r"\b(true|false)\b")
# An expression statement on a line of its own, the kind whose deletion
# still compiles: an assignment, a call, an increment, a throw.
STATEMENT = re.compile(
    r"^\s*(throw\b.*|[A-Za-z_][\w.\[\]>-]*(\s*(\+\+|--|=|\+=|-=|\*=|/=|\|=|&=)|\s*\().*|(\+\+|--)[A-Za-z_]\w*);\s*$")
DECLARATION = re.compile(r"^\s*(const\s+|constexpr\s+|static\s+|auto\s+|return\b|case\b|using\b|typedef\b)")


def blank_literals(line, state):
    """The line with comments and string and character literals blanked,
    so that no mutant lands inside them. state carries an open block comment
    from line to line."""
    out = []
    i = 0
    while i < len(line):
        if state["comment"]:
            end = line.find("*/", i)
            if end < 0:
                out.append(" " * (len(line) - i))
                return "".join(out)
            out.append(" " * (end + 2 - i))
            i = end + 2
            state["comment"] = False
            continue
        c = line[i]
        if line.startswith("//", i):
            out.append(" " * (len(line) - i))
            break
        if line.startswith("/*", i):
            state["comment"] = True
            continue
        if c in "\"'":
            # A raw string or a digit separator is not used in this code.
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            out.append(c + " " * (min(j, len(line)) - i - 1) + (c if j < len(line) else ""))
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def mutants_of(path):
    relative = os.path.relpath(path, ROOT)
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    state = {"comment": False}
    found = []

    def add(number, column, original, replacement, kind):
        found.append({"id": "%s:%d:%d:%s:%s" % (relative, number, column + 1, original, replacement or "(deleted)"),
                      "file": relative, "line": number, "column": column, "original": original,
                      "replacement": replacement, "kind": kind})

    for index, line in enumerate(lines):
        number = index + 1
        code = blank_literals(line, state)
        stripped = code.strip()
        if stripped.startswith("#") or not stripped:
            continue
        for match in BINARY.finditer(code):
            token = match.group(1)
            for table, kind in ((RELATIONAL, "relational"), (ARITHMETIC, "arithmetic"), (LOGICAL, "logical")):
                for replacement in table.get(token, []):
                    add(number, match.start(1), token, replacement, kind)
        for match in INCREMENTS.finditer(code):
            add(number, match.start(), match.group(), INCREMENT[match.group()][0], "increment")
        for match in NOT.finditer(code):
            add(number, match.start(), "!", "", "logical")
        for match in INTEGER.finditer(code):
            text, suffix = match.group(1), match.group(2)
            value = int(text, 16) if text[:2].lower() == "0x" else int(text)
            if text.startswith("0") and len(text) > 1 and text[:2].lower() != "0x":
                continue
            replacements = {value + 1, value - 1, 0} - {value}
            for replacement in sorted(replacements):
                if replacement < 0:
                    continue
                new = (hex(replacement) if text[:2].lower() == "0x" else str(replacement)) + suffix
                add(number, match.start(), match.group(), new, "constant")
        for match in BOOLEAN.finditer(code):
            add(number, match.start(), match.group(), "false" if match.group() == "true" else "true", "boolean")
        if STATEMENT.match(code) and not DECLARATION.match(code) and code.rstrip().endswith(";"):
            # Only a statement whole on its line: the line before must end one.
            previous = lines[index - 1].rstrip() if index > 0 else ""
            if previous.endswith((";", "{", "}", ")")) or previous == "":
                add(number, len(line) - len(line.lstrip()), line.strip(), "", "statement")
    return found


def apply(text, mutant):
    lines = text.split("\n")
    line = lines[mutant["line"] - 1]
    column = mutant["column"]
    if mutant["kind"] == "statement":
        lines[mutant["line"] - 1] = line[:column] + ";"
    else:
        original = mutant["original"]
        assert line[column:column + len(original)] == original, mutant["id"]
        lines[mutant["line"] - 1] = line[:column] + mutant["replacement"] + line[column + len(original):]
    return "\n".join(lines)


def all_mutants(only):
    mutants = []
    for folder in FOLDERS:
        for name in sorted(os.listdir(os.path.join(ROOT, folder))):
            relative = folder + "/" + name
            if not name.endswith((".cpp", ".h")) or relative in EXCLUDED:
                continue
            if only and only not in relative:
                continue
            mutants.extend(mutants_of(os.path.join(ROOT, relative)))
    return mutants


def equivalents():
    listed = {}
    path = os.path.join(HERE, "equivalent.txt")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as file:
            for line in file:
                line = line.strip()
                if line and not line.startswith("#"):
                    identifier, _, reason = line.partition("#")
                    listed[identifier.strip()] = reason.strip()
    return listed


def run(command, cwd, timeout, env=None):
    """Runs command in a process group of its own. On a timeout the whole
    group ends, so that no test program a suite started is left running to
    slow the suites after it."""
    started = time.monotonic()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                               start_new_session=True)
    try:
        output, _ = process.communicate(timeout=timeout)
        return process.returncode, time.monotonic() - started, output
    except subprocess.TimeoutExpired:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        output, _ = process.communicate()
        return None, time.monotonic() - started, output or b""


class Worker:
    """A scratch copy of the tree with a normal and a fuzz build of its own."""

    def __init__(self, scratch, index, cores):
        self.source = os.path.join(scratch, "w%d" % index, "src")
        self.build = os.path.join(scratch, "w%d" % index, "build")
        self.fuzz = os.path.join(scratch, "w%d" % index, "fuzz")
        self.cores = cores
        self.limits = None
        files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], cwd=ROOT, check=True,
                               capture_output=True, text=True).stdout.split("\n")
        for name in files:
            if not name or not os.path.isfile(os.path.join(ROOT, name)):
                continue
            target = os.path.join(self.source, name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, name), target)
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0",
                        UBSAN_OPTIONS="halt_on_error=1")

    def configure(self):
        for command in (
                ["cmake", "-S", self.source, "-B", self.build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                 "-DSAILBOAT_E2E=OFF", NO_FINITE_LOOPS],
                ["cmake", "-S", self.source, "-B", self.fuzz, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                 "-DCMAKE_C_COMPILER=clang", "-DCMAKE_CXX_COMPILER=clang++", "-DSAILBOAT_FUZZ=ON",
                 "-DSAILBOAT_GUI=OFF", "-DSAILBOAT_SANITIZE=ON", NO_FINITE_LOOPS]):
            code, _, output = run(command, None, 600)
            if code != 0:
                raise SystemExit("mutation: configuring failed:\n" + output.decode(errors="replace"))

    def compile(self, timeout=900):
        for build in (self.build, self.fuzz):
            code, _, output = run(["ninja", "-C", build, "-j", str(self.cores)], None, timeout)
            if code != 0:
                return False, output
        return True, b""

    def suites(self):
        tests = ["ctest", "--test-dir", self.build, "-j", str(self.cores), "--stop-on-failure", "--timeout", "300"]
        yield "tests", tests, self.build
        for target in FUZZ_TARGETS:
            yield ("fuzz_" + target, [os.path.join(self.fuzz, "tests", "fuzz", "fuzz_" + target), "-runs=0",
                                      os.path.join(self.source, "tests", "fuzz", "corpus", target)], self.fuzz)

    def baseline(self):
        ok, output = self.compile()
        if not ok:
            raise SystemExit("mutation: the unchanged tree does not build:\n" + output.decode(errors="replace"))
        self.limits = {}
        for name, command, cwd in self.suites():
            code, seconds, output = run(command, cwd, 1800, self.env)
            if code != 0:
                raise SystemExit("mutation: %s fails on the unchanged tree:\n%s" % (name, output.decode(errors="replace")[-3000:]))
            # A slow suite must not count as a kill: three times its own
            # time, and never less than ten seconds.
            self.limits[name] = max(10.0, 3 * seconds)
        return self.limits

    def test(self, mutant):
        path = os.path.join(self.source, mutant["file"])
        with open(path, encoding="utf-8") as file:
            original = file.read()
        try:
            with open(path, "w", encoding="utf-8") as file:
                file.write(apply(original, mutant))
            ok, _ = self.compile(600)
            if not ok:
                return "not compiled", None
            for name, command, cwd in self.suites():
                code, _, _ = run(command, cwd, self.limits[name], self.env)
                if code is None:
                    return "timed out", name
                if code != 0:
                    return "killed", name
            return "survived", None
        finally:
            with open(path, "w", encoding="utf-8") as file:
                file.write(original)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--only")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--out", default=os.path.join(ROOT, "build-mutation", "report.json"))
    options = parser.parse_args()

    mutants = all_mutants(options.only)
    listed = equivalents()
    if options.list:
        for mutant in mutants:
            print(mutant["id"] + ("  # equivalent: " + listed[mutant["id"]] if mutant["id"] in listed else ""))
        print("%d mutants, %d listed as equivalent" % (len(mutants), sum(m["id"] in listed for m in mutants)))
        return 0
    unknown = set(listed) - {m["id"] for m in (all_mutants(None) if options.only else mutants)}
    if unknown:
        print("mutation: equivalent.txt lists mutants that no longer exist:\n  " + "\n  ".join(sorted(unknown)),
              file=sys.stderr)
        return 2
    todo = [m for m in mutants if m["id"] not in listed]

    started = time.monotonic()
    jobs = max(1, min(options.jobs, len(todo)))
    cores = max(1, (os.cpu_count() or 2) // jobs)
    scratch = tempfile.mkdtemp(prefix="sailboat-mutation-")
    results = {}
    lock = threading.Lock()
    try:
        workers = [Worker(scratch, i, cores) for i in range(jobs)]
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            list(pool.map(lambda w: w.configure(), workers))
            limits = list(pool.map(lambda w: w.baseline(), workers))
        print("time limits per suite (s): %s" % json.dumps({k: round(v, 1) for k, v in limits[0].items()}))
        queue = list(reversed(todo))

        def work(worker):
            while True:
                with lock:
                    if not queue:
                        return
                    mutant = queue.pop()
                outcome, by = worker.test(mutant)
                with lock:
                    results[mutant["id"]] = (outcome, by)
                    done = len(results)
                    if done % 25 == 0 or done == len(todo):
                        print("%d of %d mutants, %.0f s" % (done, len(todo), time.monotonic() - started), flush=True)

        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            list(pool.map(work, workers))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    elapsed = time.monotonic() - started
    counts = {}
    for outcome, _ in results.values():
        counts[outcome] = counts.get(outcome, 0) + 1
    killed = counts.get("killed", 0) + counts.get("timed out", 0)
    compiled = len(results) - counts.get("not compiled", 0)
    print()
    print("mutants: %d made, %d listed as equivalent, %d run on %d workers in %.0f s" % (
        len(mutants), len(mutants) - len(todo), len(todo), jobs, elapsed))
    for outcome in ("killed", "timed out", "survived", "not compiled"):
        print("  %-12s %d" % (outcome, counts.get(outcome, 0)))
    if compiled:
        print("score: %d of %d non-equivalent mutants that compiled are killed (timeouts included): %.1f %%" % (
            killed, compiled, 100.0 * killed / compiled))
    survivors = [m for m in todo if results.get(m["id"], ("",))[0] == "survived"]
    if survivors:
        print("\nsurvivors:")
        for mutant in survivors:
            change = "deleted" if mutant["kind"] == "statement" else "%s -> %s" % (mutant["original"], mutant["replacement"] or "(removed)")
            print("  %s:%d: %s: %s    [%s]" % (mutant["file"], mutant["line"], mutant["kind"], change, mutant["id"]))
    os.makedirs(os.path.dirname(options.out), exist_ok=True)
    with open(options.out, "w") as file:
        json.dump({"elapsed": elapsed, "counts": counts, "results": results}, file, indent=1)
    return 0 if not survivors else 1


if __name__ == "__main__":
    sys.exit(main())
