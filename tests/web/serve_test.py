#!/usr/bin/python3
"""The page's server as a browser meets it: compressed twins sent to a
browser that asks for them while they are current, validators that follow a
file's content after a rebuild that keeps the old dates, the module's media
type, only the loopback address; and as a careless or hostile client meets
it: files it must not serve, broken requests, a classroom at once and
connections that never finish their request."""

import concurrent.futures
import gzip
import hashlib
import http.client
import itertools
import os
import select
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "serve.py")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import crowd  # noqa: E402
from waiting import wait  # noqa: E402


class Server:
    def __init__(self, folder, user=(), extra=(), cwd=None, files=None):
        """Serves folder; user is a command prefix that runs the server as
        another user, extra its further arguments, cwd where it starts and
        files its limit of open files."""
        work = os.path.dirname(os.path.abspath(os.path.join(cwd or ".", folder)))
        self.port_file = os.path.join(work, "port")
        if os.path.exists(self.port_file):
            os.remove(self.port_file)
        self.log = os.path.join(work, "server.log")
        limit = ["prlimit", "--nofile=%d:%d" % (files, files)] if files else []
        with open(self.log, "w") as log:
            self.process = subprocess.Popen(
                [*limit, *user, sys.executable, SERVE, "--port", "0", "--port-file", self.port_file, *extra, folder],
                stderr=log, cwd=cwd)
        wait("the server's port", lambda: self.process.poll() is not None or os.path.exists(self.port_file))
        if self.process.poll() is not None:
            with open(self.log) as log:
                raise RuntimeError("the server did not start: " + log.read())
        with open(self.port_file) as file:
            self.port = int(file.read())

    def raw(self, request, seconds=5, half_close=False):
        """What the server answers to the bytes of a request, sent whole, or
        with the client's end closed after them."""
        with socket.create_connection(("127.0.0.1", self.port), timeout=seconds) as connection:
            connection.sendall(request)
            if half_close:
                connection.shutdown(socket.SHUT_WR)
            answer = b""
            while True:
                chunk = connection.recv(65536)
                if not chunk:
                    return answer
                answer += chunk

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
        # Open to another user, for the server that runs as one and leaves
        # its port beside the folder.
        os.chmod(self.work.name, 0o777)
        self.folder = os.path.join(self.work.name, "site")
        os.makedirs(self.folder)
        self.module = b"\0asm" + bytes(range(256)) * 64
        self.write("sailboat.wasm", self.module)
        self.write("sailboat.wasm.br", b"brotli twin")
        self.write("sailboat.wasm.gz", gzip.compress(self.module))
        self.write("sailboat.js", b"var a = 1;")
        self.write("sailboat.js.gz", gzip.compress(b"var a = 1;"))
        self.write("index.html", b"<!DOCTYPE html><title>one</title>")
        self.record_twins()
        self.server = Server(self.folder)

    def tearDown(self):
        self.server.stop()
        self.work.cleanup()

    def write(self, name, data):
        with open(os.path.join(self.folder, name), "wb") as file:
            file.write(data)

    def record_twins(self):
        """What the packaging leaves: which file each twin was made from."""
        lines = []
        for name in sorted(os.listdir(self.folder)):
            if os.path.exists(os.path.join(self.folder, name + ".br")) or \
                    os.path.exists(os.path.join(self.folder, name + ".gz")):
                with open(os.path.join(self.folder, name), "rb") as file:
                    lines.append("%s  %s\n" % (hashlib.sha256(file.read()).hexdigest(), name))
        self.write("twins.sha256", "".join(lines).encode())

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

    def test_only_a_file_of_a_named_build_is_kept_unasked(self):
        unchanged = {"If-None-Match": self.server.get("/sailboat.wasm")[0].getheader("ETag")}
        rows = [
            ("page", "/", {}, 200, "no-cache"),
            ("plain file", "/sailboat.wasm", {}, 200, "no-cache"),
            ("missing file", "/missing.txt", {}, 404, "no-cache"),
            ("named build", "/sailboat.wasm?build=0123abcd", {}, 200, "max-age=60"),
            ("named build, brotli", "/sailboat.wasm?build=0123abcd", {"Accept-Encoding": "br"}, 200, "max-age=60"),
            ("named build, not modified", "/sailboat.wasm?build=0123abcd", unchanged, 304, "max-age=60"),
            ("empty build", "/sailboat.wasm?build=", {}, 200, "no-cache"),
            ("other query", "/sailboat.wasm?x=1", {}, 200, "no-cache"),
            ("build in a name only", "/sailboat.wasm?rebuild=1", {}, 200, "no-cache"),
        ]
        for name, path, headers, status, expected in rows:
            with self.subTest(name):
                response, _ = self.server.get(path, headers)
                self.assertEqual((response.status, response.getheader("Cache-Control")), (status, expected))

    def test_missing_and_head(self):
        response, _ = self.server.get("/missing.wasm", {"Accept-Encoding": "br"})
        self.assertEqual(response.status, 404)
        response, body = self.server.get("/sailboat.wasm", {"Accept-Encoding": "br"}, method="HEAD")
        self.assertEqual((response.status, body), (200, b""))
        self.assertEqual(response.getheader("Content-Length"), str(len(b"brotli twin")))

    def test_what_it_must_not_serve(self):
        outside = os.path.join(self.work.name, "secret.txt")
        with open(outside, "w") as file:
            file.write("not for the class")
        os.symlink(outside, os.path.join(self.folder, "link-out.txt"))
        os.symlink(os.path.join(self.folder, "index.html"), os.path.join(self.folder, "link-in.html"))
        os.makedirs(os.path.join(self.folder, "icons"))
        self.write("icons/a.png", b"png")
        os.mkfifo(os.path.join(self.folder, "pipe.js"))
        rows = [
            ("a link out of the folder", "/link-out.txt", 404),
            ("a link that stays inside", "/link-in.html", 200),
            ("a folder without a page is not listed", "/icons/", 404),
            ("a folder's address without its slash", "/icons", 404),
            ("a FIFO answers at once", "/pipe.js", 404),
            ("dot-dot out of the folder", "/../secret.txt", 404),
            ("an encoded dot-dot", "/%2e%2e/secret.txt", 404),
        ]
        for name, path, status in rows:
            with self.subTest(name):
                started = time.monotonic()
                response, body = self.server.get(path)
                self.assertEqual(response.status, status)
                self.assertNotIn(b"not for the class", body)
                self.assertLess(time.monotonic() - started, 5)

    def test_a_twin_is_sent_only_for_the_file_it_was_made_from(self):
        path = os.path.join(self.folder, "sailboat.js")
        twin = os.stat(path + ".gz")

        def same_tick():
            # A teacher's hand edit in the same tick of the clock as the
            # twin was written: the dates cannot tell them apart.
            self.write("sailboat.js", b"var a = 2;")
            os.utime(path, ns=(twin.st_atime_ns, twin.st_mtime_ns))

        def dated_before():
            self.write("sailboat.js", b"var a = 3;")
            os.utime(path, ns=(twin.st_atime_ns, twin.st_mtime_ns - 10**9))

        def no_record():
            os.remove(os.path.join(self.folder, "twins.sha256"))

        def record_of_another_file():
            self.write("twins.sha256", ("%s  sailboat.js\n" % hashlib.sha256(b"var b = 1;").hexdigest()).encode())

        rows = [
            ("the file as it was packed", lambda: None, "gzip", b"var a = 1;"),
            ("an edit in the twin's own tick", same_tick, None, b"var a = 2;"),
            ("an edit dated before the twin", dated_before, None, b"var a = 3;"),
            ("no record of the twins", no_record, None, b"var a = 1;"),
            ("a record of other content", record_of_another_file, None, b"var a = 1;"),
        ]
        for name, change, encoding, expected in rows:
            with self.subTest(name):
                self.write("sailboat.js", b"var a = 1;")
                os.utime(path, ns=(twin.st_atime_ns, twin.st_mtime_ns))
                self.record_twins()
                change()
                response, body = self.server.get("/sailboat.js", {"Accept-Encoding": "gzip"})
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Encoding"), encoding)
                self.assertEqual(gzip.decompress(body) if encoding else body, expected)

    def test_a_file_the_server_cannot_read(self):
        # Root reads everything: the server runs as nobody for this.
        user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if os.geteuid() == 0 else []
        for name in os.listdir(self.folder):
            os.chmod(os.path.join(self.folder, name), 0o644)
        os.chmod(self.folder, 0o755)
        os.chmod(os.path.join(self.folder, "sailboat.wasm.br"), 0)
        os.chmod(os.path.join(self.folder, "index.html"), 0)
        server = Server(self.folder, user)
        try:
            response, body = server.get("/sailboat.wasm", {"Accept-Encoding": "br, gzip"})
            self.assertEqual((response.status, response.getheader("Content-Encoding")), (200, "gzip"))
            self.assertEqual(gzip.decompress(body), self.module)
            response, _ = server.get("/index.html")
            self.assertEqual(response.status, 403)
        finally:
            server.stop()

    def test_broken_requests(self):
        """Each gets its answer at once, or a clean close, and no request
        leaves a traceback in the log."""
        rows = [
            ("HTTP/0.9", b"GET /index.html\r\n\r\n", b"<!DOCTYPE html>"),
            ("HTTP/0.9 without a blank line", b"GET /index.html\r\n", b"<!DOCTYPE html>"),
            ("a line without a version", b"GET\r\n\r\n", b" 400 "),
            ("a line of rubbish", b"\x16\x03\x01\x02\x00 hello\r\n\r\n", b" 400 "),
            ("an unknown version", b"GET / HTTP/7.0\r\n\r\n", b" 505 "),
            ("a NUL in the path, encoded", b"GET /index%00.html HTTP/1.1\r\nHost: a\r\n\r\n", b" 400 "),
            ("a NUL in the path, raw", b"GET /index\x00.html HTTP/1.1\r\nHost: a\r\n\r\n", b" 400 "),
            ("a NUL in HTTP/0.9", b"GET /%00\r\n", b"400 Bad Request"),
            ("HTTP/1.1 without its host", b"GET / HTTP/1.1\r\n\r\n", b" 400 "),
            ("a method it does not serve", b"DELETE / HTTP/1.1\r\nHost: a\r\n\r\n", b" 501 "),
            ("a header without a colon", b"GET / HTTP/1.1\r\nHost: a\r\nrubbish\r\n\r\n", b" 400 "),
            ("headers past 64 kB", b"GET / HTTP/1.1\r\nHost: a\r\n" + b"X-A: " + b"a" * 70000 + b"\r\n\r\n",
             b" 431 "),
            ("a request cut off in its headers", b"GET / HTTP/1.1\r\nHost:", b" 400 "),
        ]
        for name, request, expected in rows:
            with self.subTest(name):
                started = time.monotonic()
                answer = self.server.raw(request, half_close="cut off" in name)
                self.assertIn(expected, answer)
                self.assertLess(time.monotonic() - started, 5)
        response, _ = self.server.get("/")
        self.assertEqual(response.status, 200)
        with open(self.server.log) as file:
            log = file.read()
        self.assertNotIn("Traceback", log)
        self.assertNotIn("\x00", log)

    def test_keep_alive(self):
        """A browser's requests share one connection, also several sent at
        once; a request that asks to close is the last."""
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        sockets = set()
        for path in ("/", "/sailboat.js", "/missing.css", "/sailboat.wasm"):
            connection.request("GET", path)
            response = connection.getresponse()
            response.read()
            sockets.add(connection.sock.getsockname())
            self.assertEqual((response.version, response.getheader("Connection")), (11, None), path)
        connection.close()
        self.assertEqual(len(sockets), 1, "every request opened a connection of its own")
        pipelined = self.server.raw(b"GET /sailboat.js HTTP/1.1\r\nHost: a\r\n\r\n"
                                    b"HEAD / HTTP/1.1\r\nHost: a\r\n\r\n"
                                    b"GET /index.html HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")
        self.assertEqual(pipelined.count(b"HTTP/1.1 200 OK"), 3)
        self.assertTrue(pipelined.startswith(b"HTTP/1.1 200 OK") and pipelined.endswith(b"<title>one</title>"))

    def test_an_answer_on_a_kept_connection_comes_at_once(self):
        """Each answer after a connection's first comes as soon as the first
        did, not after the browser's delayed acknowledgement (40 ms)."""
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        times = []
        for path in ("/", "/sailboat.js", "/index.html", "/sailboat.wasm") * 2:
            start = time.monotonic()
            connection.request("GET", path)
            connection.getresponse().read()
            times.append(time.monotonic() - start)
        connection.close()
        later = sorted(times[1:])
        self.assertLess(later[len(later) // 2], 0.02, "answers took %s s" % ", ".join("%.3f" % t for t in times))

    def test_a_request_that_trickles_is_dropped_at_its_deadline(self):
        self.server.stop()
        self.server = Server(self.folder, extra=["--deadline", "2"])
        started = time.monotonic()
        answer = b""
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=10) as connection:
            for byte in itertools.cycle(b"GET / HTTP/1.1\r\nX-Slow: "):
                self.assertLess(time.monotonic() - started, 30, "a request that trickles is kept for good")
                try:
                    connection.sendall(bytes([byte]))
                except ConnectionError:
                    break
                if select.select([connection], [], [], 0.5)[0]:
                    for chunk in iter(lambda: connection.recv(1000), b""):
                        answer += chunk
                    break
        seconds = time.monotonic() - started
        self.assertIn(b" 408 ", answer)
        print("a request sent a byte each 0.5 s was dropped after %.1f s, its deadline 2 s" % seconds)
        self.assertGreaterEqual(seconds, 2)

    def test_a_server_started_inside_its_folder_outlives_a_rebuild(self):
        self.server.stop()
        self.server = Server(".", cwd=self.folder)
        self.assertEqual(self.server.get("/")[1], b"<!DOCTYPE html><title>one</title>")
        # What web.sh does: the folder deleted and made anew.
        shutil.rmtree(self.folder)
        os.makedirs(self.folder)
        self.write("index.html", b"<!DOCTYPE html><title>two</title>")
        response, body = self.server.get("/")
        self.assertEqual((response.status, body), (200, b"<!DOCTYPE html><title>two</title>"))
        with open(self.server.log) as file:
            self.assertNotIn("Traceback", file.read())

    def test_a_classroom_at_once(self):
        def fetch(_):
            response, body = self.server.get("/sailboat.wasm")
            return response.status, body == self.module
        started = time.monotonic()
        with concurrent.futures.ThreadPoolExecutor(200) as pool:
            results = list(pool.map(fetch, range(200)))
        seconds = time.monotonic() - started
        self.assertEqual(results, [(200, True)] * 200)
        print("200 clients at once: every one got the whole module in %.2f s" % seconds)

    def test_requests_that_never_end(self):
        """A thousand connections that never finish their request hold no
        one else up, neither while they are open nor once they close; a
        silent one is told so and closed at its deadline."""
        self.assertTrue(crowd.raise_open_files(1100), "this machine allows too few open files")
        self.server.stop()
        self.server = Server(self.folder, extra=["--deadline", "3"])
        baseline = crowd.timed_get(self.server.port, "/sailboat.wasm", self.module)
        silent = socket.create_connection(("127.0.0.1", self.server.port), timeout=30)
        silent.sendall(b"GET / HTTP/1.1\r\n")
        slow = []
        try:
            for _ in range(1000):
                connection = socket.create_connection(("127.0.0.1", self.server.port), timeout=10)
                connection.sendall(b"GET / HTTP/1.1\r\nHost: a\r\n")
                slow.append(connection)
            beside = crowd.timed_get(self.server.port, "/sailboat.wasm", self.module)
        finally:
            for connection in slow:
                connection.close()
        after = crowd.timed_get(self.server.port, "/sailboat.wasm", self.module)
        print("1,000 half-sent requests: the module came in %.3f s beside them, %.3f s after, %.3f s before"
              % (beside, after, baseline))
        self.assertLess(beside, 2 + 20 * baseline)
        self.assertLess(after, 2 + 20 * baseline)
        answer = b"".join(iter(lambda: silent.recv(1000), b""))
        self.assertIn(b" 408 ", answer, "the silent connection was not told")
        silent.close()

    def test_a_crowd_at_the_limit_of_open_files(self):
        """At Debian's usual limit of 1,024 open files, 3,000 clients that
        drip a byte every 5 s and connect again when dropped keep no one
        out, and cost the server at most half a core."""
        clients, interval = 3000, 5
        if not crowd.raise_open_files(clients):
            self.skipTest("this machine allows fewer than %d open files" % clients)
        self.server.stop()
        self.server = Server(self.folder, files=1024)
        baseline = crowd.timed_get(self.server.port, "/sailboat.wasm", self.module)
        bound = 2 + 20 * baseline
        slow = crowd.Crowd(self.server.port, clients, interval).start()
        try:
            # Two rounds of bytes, so that the server is full and drops the
            # oldest to take the newest; then a plain request after each of
            # the next rounds, while it is busiest.
            crowd.timed_rounds(slow, 2, self.server.port, "/sailboat.wasm", self.module)
            cpu, started = crowd.cpu_seconds(self.server.process.pid), time.monotonic()
            beside = [crowd.timed_get(self.server.port, "/sailboat.wasm", self.module) for _ in range(3)]
            beside += crowd.timed_rounds(slow, 3, self.server.port, "/sailboat.wasm", self.module)
            share = (crowd.cpu_seconds(self.server.process.pid) - cpu) / (time.monotonic() - started)
            memory = crowd.resident_kib(self.server.process.pid)
        finally:
            slow.stop()
        after = crowd.timed_get(self.server.port, "/sailboat.wasm", self.module)
        print("%d clients dripping a byte every %d s at 1,024 open files: the module came in %.3f s at most "
              "(%d tries) beside them, %.3f s after, %.3f s before; the server used %.0f %% of a core and %d MiB; "
              "the crowd connected again %d times"
              % (clients, interval, max(beside), len(beside), after, baseline, 100 * share, memory // 1024,
                 slow.reconnects))
        self.assertLess(max(beside), bound)
        self.assertLess(after, bound)
        self.assertLess(share, 0.5)
        with open(self.server.log) as file:
            self.assertNotIn("Traceback", file.read())

    def test_only_the_loopback_address(self):
        listening = subprocess.run(["ss", "-Hltn", "sport = :%d" % self.server.port], capture_output=True,
                                   text=True).stdout
        local = [line.split()[3] for line in listening.splitlines()]
        self.assertEqual(local, ["127.0.0.1:%d" % self.server.port])


class StartTest(unittest.TestCase):
    """A server that cannot serve says so in one line and fails."""

    def test_it_cannot_start(self):
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "file"), "w") as file:
                file.write("x")
            taken = socket.socket()
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            rows = [
                ("a port that is taken", ["--port", str(port), work], "port %d is taken" % port, 1),
                ("a folder that does not exist", [os.path.join(work, "missing")], "does not exist", 2),
                ("a file named as the folder", [os.path.join(work, "file")], "is not a folder", 2),
                ("a port past 65535", ["--port", "70000", work], "not 70000", 2),
                ("a negative port", ["--port=-1", work], "not -1", 2),
                ("a port that is no number", ["--port", "http", work], "not http", 2),
                ("a port file it cannot write", ["--port", "0", "--port-file", os.path.join(work, "no", "port"),
                                                 work], "cannot write the port", 2),
                ("a deadline of nothing", ["--deadline", "0", work], "deadline", 2),
            ]
            try:
                for name, arguments, words, code in rows:
                    with self.subTest(name):
                        result = subprocess.run([sys.executable, SERVE, *arguments], capture_output=True, text=True,
                                                timeout=10)
                        self.assertEqual(result.returncode, code, result.stderr)
                        self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
                        self.assertIn(words, result.stderr)
            finally:
                taken.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
