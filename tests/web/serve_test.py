#!/usr/bin/python3
"""The page's server as a browser meets it: compressed twins sent to a
browser that asks for them, validators that follow a file's content after a
rebuild that keeps the old dates, the module's media type, and only the
loopback address."""

import gzip
import http.client
import os
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "serve.py")


class Server:
    def __init__(self, folder):
        self.port_file = os.path.join(folder, "..", "port")
        self.process = subprocess.Popen(
            [sys.executable, SERVE, "--port", "0", "--port-file", self.port_file, folder],
            stderr=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.exists(self.port_file):
                break
            time.sleep(0.05)
        with open(self.port_file) as file:
            self.port = int(file.read())

    def get(self, path, headers=None, method="GET"):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request(method, path, headers=headers or {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def stop(self):
        self.process.terminate()
        self.process.wait()


class ServeTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.work.name, "site")
        os.makedirs(self.folder)
        self.module = b"\0asm" + bytes(range(256)) * 64
        self.write("sailboat.wasm", self.module)
        self.write("sailboat.wasm.br", b"brotli twin")
        self.write("sailboat.wasm.gz", gzip.compress(self.module))
        self.write("sailboat.js", b"var a = 1;")
        self.write("sailboat.js.gz", gzip.compress(b"var a = 1;"))
        self.write("index.html", b"<!DOCTYPE html><title>one</title>")
        self.server = Server(self.folder)

    def tearDown(self):
        self.server.stop()
        self.work.cleanup()

    def write(self, name, data):
        with open(os.path.join(self.folder, name), "wb") as file:
            file.write(data)

    def test_encoding_follows_what_the_browser_accepts(self):
        rows = [
            ("brotli first", "sailboat.wasm", "gzip, deflate, br", "br", b"brotli twin"),
            ("gzip only", "sailboat.wasm", "gzip", "gzip", None),
            ("brotli refused by q=0", "sailboat.wasm", "br;q=0, gzip;q=0.5", "gzip", None),
            ("nothing asked", "sailboat.wasm", None, None, None),
            ("identity only", "sailboat.wasm", "identity", None, None),
            ("no brotli twin", "sailboat.js", "br, gzip", "gzip", None),
            ("no twin at all", "index.html", "br, gzip", None, b"<!DOCTYPE html><title>one</title>"),
        ]
        for name, path, accept, encoding, expected in rows:
            with self.subTest(name):
                response, body = self.server.get("/" + path, {"Accept-Encoding": accept} if accept else {})
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Encoding"), encoding)
                self.assertEqual(int(response.getheader("Content-Length")), len(body))
                if encoding == "gzip":
                    with open(os.path.join(self.folder, path), "rb") as file:
                        self.assertEqual(gzip.decompress(body), file.read())
                elif expected is not None:
                    self.assertEqual(body, expected)
                elif encoding is None:
                    self.assertEqual(body, self.module)
                if path != "index.html":
                    self.assertEqual(response.getheader("Vary"), "Accept-Encoding")

    def test_media_types(self):
        rows = [("module", "/sailboat.wasm", "application/wasm"),
                ("loader", "/sailboat.js", "text/javascript"),
                ("page", "/", "text/html; charset=utf-8"),
                ("module compressed", "/sailboat.wasm", "application/wasm")]
        for name, path, media in rows:
            with self.subTest(name):
                response, _ = self.server.get(path, {"Accept-Encoding": "br"} if "compressed" in name else {})
                self.assertEqual(response.getheader("Content-Type"), media)

    def test_a_rebuild_that_keeps_the_date_is_not_taken_for_the_old_file(self):
        path = os.path.join(self.folder, "index.html")
        first, _ = self.server.get("/")
        tag = first.getheader("ETag")
        self.assertIsNotNone(tag)
        self.assertIsNone(first.getheader("Last-Modified"))
        again, body = self.server.get("/", {"If-None-Match": tag})
        self.assertEqual((again.status, body), (304, b""))
        self.assertEqual(again.getheader("ETag"), tag)
        dates = os.stat(path)
        # The same size and the same date: only the content tells them apart.
        self.write("index.html", b"<!DOCTYPE html><title>two</title>")
        os.utime(path, ns=(dates.st_atime_ns, dates.st_mtime_ns))
        after, body = self.server.get("/", {"If-None-Match": tag, "If-Modified-Since": "Thu, 01 Jan 2099 00:00:00 GMT"})
        self.assertEqual(after.status, 200)
        self.assertEqual(body, b"<!DOCTYPE html><title>two</title>")
        self.assertNotEqual(after.getheader("ETag"), tag)

    def test_each_encoding_has_its_own_validator(self):
        plain, _ = self.server.get("/sailboat.wasm")
        brotli, _ = self.server.get("/sailboat.wasm", {"Accept-Encoding": "br"})
        self.assertNotEqual(plain.getheader("ETag"), brotli.getheader("ETag"))
        # A validator of the plain file does not stand for the brotli one.
        response, body = self.server.get("/sailboat.wasm", {"Accept-Encoding": "br",
                                                             "If-None-Match": plain.getheader("ETag")})
        self.assertEqual((response.status, body), (200, b"brotli twin"))

    def test_every_answer_is_revalidated(self):
        for path in ("/", "/sailboat.wasm", "/missing.txt"):
            with self.subTest(path):
                response, _ = self.server.get(path)
                self.assertEqual(response.getheader("Cache-Control"), "no-cache")

    def test_missing_and_head(self):
        response, _ = self.server.get("/missing.wasm", {"Accept-Encoding": "br"})
        self.assertEqual(response.status, 404)
        response, body = self.server.get("/sailboat.wasm", {"Accept-Encoding": "br"}, method="HEAD")
        self.assertEqual((response.status, body), (200, b""))
        self.assertEqual(response.getheader("Content-Length"), str(len(b"brotli twin")))

    def test_only_the_loopback_address(self):
        listening = subprocess.run(["ss", "-Hltn", "sport = :%d" % self.server.port], capture_output=True,
                                   text=True).stdout
        local = [line.split()[3] for line in listening.splitlines()]
        self.assertEqual(local, ["127.0.0.1:%d" % self.server.port])


if __name__ == "__main__":
    unittest.main(verbosity=2)
