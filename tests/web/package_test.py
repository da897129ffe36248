#!/usr/bin/python3
"""The page's folder as web_package.py finishes it: the same folder gives
the same build whatever was filled in before, a changed file a new build,
and every script and the module are asked for with the build's digest."""

import gzip
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PACKAGE = os.path.join(ROOT, "scripts", "web_package.py")
PAGE = b"""<!DOCTYPE html>
<html lang="en" data-build="" data-module-bytes="0" data-one-page="sailboat-1.0.html">
<head>
<link rel="stylesheet" href="sailboat.css">
<noscript><link rel="stylesheet" href="noscript.css"></noscript>
<link rel="preload" href="sailboat.wasm?build=" as="fetch" type="application/wasm" crossorigin="anonymous">
<script defer src="sailboat.js?build="></script>
<script defer src="sailboat-page.js?build="></script>
</head><body></body></html>
"""


def run(folder):
    output = subprocess.run([sys.executable, PACKAGE, folder, "sailboat"], check=True, capture_output=True,
                            text=True).stdout
    return re.search(r"build ([0-9a-f]+)", output).group(1)


class PackageTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.work.name, "site")
        os.makedirs(self.folder)
        files = {"index.html": PAGE, "sailboat.css": b"body {}", "noscript.css": b"#loading {}", "sailboat.js": b"var createSailboat;",
                 "sailboat-page.js": b"'use strict';", "sailboat.wasm": b"\0asm" + bytes(2000),
                 "service-worker.js": open(os.path.join(ROOT, "resources", "web", "service-worker.js"), "rb").read()}
        for name, data in files.items():
            with open(os.path.join(self.folder, name), "wb") as file:
                file.write(data)

    def tearDown(self):
        self.work.cleanup()

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as file:
            return file.read()

    def test_finishing_twice_gives_the_same_folder(self):
        first = run(self.folder)
        page, worker = self.read("index.html"), self.read("service-worker.js")
        second = run(self.folder)
        self.assertEqual(first, second)
        self.assertEqual(self.read("index.html"), page)
        self.assertEqual(self.read("service-worker.js"), worker)

    def test_the_page_names_its_build_everywhere(self):
        build = run(self.folder)
        page = self.read("index.html").decode()
        self.assertIn('data-build="%s"' % build, page)
        self.assertIn('data-module-bytes="2004"', page)
        for name in ("sailboat.wasm", "sailboat.js", "sailboat-page.js"):
            self.assertIn('%s?build=%s"' % (name, build), page)
        worker = self.read("service-worker.js").decode()
        self.assertIn('const BUILD = "%s";' % build, worker)
        self.assertRegex(worker, r'\["sailboat.wasm", "[0-9a-f]{64}", 2004\]')

    def test_a_changed_file_is_a_new_build(self):
        first = run(self.folder)
        with open(os.path.join(self.folder, "sailboat.css"), "ab") as file:
            file.write(b"p {}")
        self.assertNotEqual(run(self.folder), first)

    def test_each_twin_is_recorded_with_the_file_it_was_made_from(self):
        run(self.folder)
        recorded = {}
        for line in self.read("twins.sha256").decode().splitlines():
            digest, name = line.split("  ", 1)
            recorded[name] = digest
        twins = sorted(name for name in os.listdir(self.folder) if name.endswith((".br", ".gz")))
        self.assertIn("sailboat.wasm.gz", twins)
        for twin in twins:
            with self.subTest(twin):
                name = twin[:-3]
                self.assertEqual(recorded.get(name), hashlib.sha256(self.read(name)).hexdigest())
                if twin.endswith(".gz"):
                    self.assertEqual(gzip.decompress(self.read(twin)), self.read(name))
        self.assertEqual(set(recorded), {twin[:-3] for twin in twins})
        # The record is no file of the page's own.
        self.assertNotIn("twins.sha256", self.read("service-worker.js").decode())

    def test_the_one_file_page_holds_everything_inline(self):
        one = os.path.join(self.work.name, "one.html")
        subprocess.run([sys.executable, PACKAGE, self.folder, "sailboat", "--one-file", one], check=True,
                       capture_output=True)
        with open(one, "rb") as file:
            page = file.read()
        self.assertNotIn(b'src="sailboat', page)
        self.assertNotIn(b'href="sailboat', page)
        self.assertIn(b'id="sailboat-module" data-encoding="gzip"', page)
        self.assertIn(b"body {}", page)


if __name__ == "__main__":
    unittest.main(verbosity=2)
