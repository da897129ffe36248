#!/usr/bin/python3
"""Serves a folder over HTTP on one address, as a well-set static web host
would.

    serve.py [--bind ADDRESS] [--port PORT] [--port-file FILE] [--csp POLICY] FOLDER

Port 0 takes a free port; --port-file receives the port once the server
listens, for a test that started it. --csp sends a Content-Security-Policy
with every answer, as a strict school server does.

A file with a precompressed twin beside it (NAME.br, NAME.gz) is sent
compressed to a browser that asks for that encoding, while the twin is at
least as new as the file. Every answer carries a validator made of the
file's content, never of its date, so that a reload after a rebuild gets
the new file even where the build left the old date.

Only regular files that lie inside the folder are served, links followed
no further than the folder; nothing is listed. A request that stays silent
is dropped after a while."""

import argparse
import errno
import functools
import hashlib
import http.server
import os
import stat
import sys
import threading

# The encodings served from precompressed twins, best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings a request's Accept-Encoding allows, a q of 0
    excluded."""
    accepted = set()
    for part in (header or "").split(","):
        name, _, parameters = part.strip().partition(";")
        name = name.strip().lower()
        quality = 1.0
        for parameter in parameters.split(";"):
            key, _, value = parameter.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            accepted.add(name)
    return accepted


class Digests:
    """The content digest of each file, computed again whenever the file's
    size, inode or status change time changes. The change time is the one
    a rebuild cannot set back, as it may the modification time."""

    def __init__(self):
        self.lock = threading.Lock()
        self.known = {}

    def __call__(self, path):
        status = os.stat(path)
        key = (status.st_size, status.st_mtime_ns, status.st_ctime_ns, status.st_ino)
        with self.lock:
            known = self.known.get(path)
            if known and known[0] == key:
                return known[1]
        digest = hashlib.sha256()
        with open(path, "rb") as file:
            for block in iter(lambda: file.read(1 << 20), b""):
                digest.update(block)
        value = digest.hexdigest()[:32]
        with self.lock:
            self.known[path] = (key, value)
        return value


class LineRecorder:
    """A request's input that remembers the last line read from it: a blank
    line ends a request's headers, an empty read means the client left."""

    def __init__(self, stream):
        self.stream = stream
        self.last = None

    def readline(self, *arguments):
        self.last = self.stream.readline(*arguments)
        return self.last

    def __getattr__(self, name):
        return getattr(self.stream, name)


class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile a module streamed from the network only when it is
    # served as application/wasm.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".css": "text/css",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
    }

    # A connection that sends nothing for this long is closed, so that
    # half-sent requests cannot hold threads for good.
    timeout = 10

    def __init__(self, *arguments, digests, policy=None, **keywords):
        self.digests = digests
        self.policy = policy
        super().__init__(*arguments, **keywords)

    def setup(self):
        super().setup()
        self.rfile = LineRecorder(self.rfile)

    def parse_request(self):
        if not super().parse_request():
            return False
        if self.request_version != "HTTP/0.9" and self.rfile.last == b"":
            # The client went away before its request was whole: there is
            # no one to answer.
            self.close_connection = True
            return False
        return True

    def regular_file(self, path):
        """Whether path is a regular file inside the served folder, with
        every link on the way resolved."""
        root = os.path.realpath(self.directory)
        real = os.path.realpath(path)
        if os.path.commonpath([root, real]) != root:
            return False
        try:
            return stat.S_ISREG(os.stat(real).st_mode)
        except OSError:
            return False

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.regular_file(os.path.join(path, "index.html")):
            if not self.path.split("?", 1)[0].endswith("/"):
                # A folder's address without its slash: where its page is.
                self.send_response(301)
                location = self.path.split("?", 1)
                self.send_header("Location", location[0] + "/" + ("?" + location[1] if len(location) > 1 else ""))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            path = os.path.join(path, "index.html")
        if not self.regular_file(path):
            self.send_error(404, "File not found")
            return None
        # A twin is only ever sent for the file it stands beside, never when
        # it is asked for by its own name, and only while it is not older
        # than that file: a file edited by hand is sent as it is now.
        encoding, body = None, path
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in accepted and self.current_twin(path, path + suffix):
                encoding, body = name, path + suffix
                break
        try:
            tag = '"%s%s"' % (self.digests(body), "-" + encoding if encoding else "")
        except OSError:
            self.send_error(403, "File not readable")
            return None
        wanted = self.headers.get("If-None-Match")
        if wanted and (wanted.strip() == "*" or tag in [value.strip() for value in wanted.split(",")]):
            self.send_response(304)
            self.send_common(tag, compressible=self.has_twin(path))
            self.end_headers()
            return None
        try:
            file = open(body, "rb")
        except OSError:
            self.send_error(403, "File not readable")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(file.fileno()).st_size))
        self.send_common(tag, compressible=self.has_twin(path))
        self.end_headers()
        return file

    def current_twin(self, path, twin):
        if not self.regular_file(twin) or not os.access(twin, os.R_OK):
            return False
        return os.stat(twin).st_mtime_ns >= os.stat(path).st_mtime_ns

    def has_twin(self, path):
        return any(self.current_twin(path, path + suffix) for _, suffix in ENCODINGS)

    def list_directory(self, path):
        self.send_error(404, "File not found")
        return None

    def send_common(self, tag, compressible):
        self.send_header("ETag", tag)
        # Every load asks whether the file changed; the answer is a 304 of a
        # few bytes when it has not.
        self.send_header("Cache-Control", "no-cache")
        if compressible:
            self.send_header("Vary", "Accept-Encoding")

    def end_headers(self):
        # An HTTP/0.9 request, or a line too broken to tell its version,
        # gets a bare answer without headers.
        buffered = getattr(self, "_headers_buffer", None)
        if buffered is not None:
            # The errors of the base class too must never be kept.
            if not any(line.lower().startswith(b"cache-control:") for line in buffered):
                self.send_header("Cache-Control", "no-cache")
            if self.policy:
                self.send_header("Content-Security-Policy", self.policy)
        super().end_headers()

    def log_message(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))


class Server(http.server.ThreadingHTTPServer):
    # A classroom's browsers may all connect at once.
    request_queue_size = 4096
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that went away, or stayed silent past the timeout, is
        # nothing to report at length: thousands of them at once would keep
        # the server busy writing tracebacks.
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--port-file")
    parser.add_argument("--csp")
    parser.add_argument("folder")
    options = parser.parse_args()
    if not os.path.isdir(options.folder):
        what = "is not a folder" if os.path.exists(options.folder) else "does not exist"
        sys.exit("serve.py: %s %s" % (options.folder, what))
    handler = functools.partial(Handler, directory=options.folder, digests=Digests(), policy=options.csp)
    try:
        server = Server((options.bind, options.port), handler)
    except OSError as error:
        taken = " is taken" if error.errno == errno.EADDRINUSE else ""
        sys.exit("serve.py: cannot listen on %s port %d%s: %s" % (options.bind, options.port, taken,
                                                                  error.strerror or error))
    with server:
        if options.port_file:
            with open(options.port_file + ".new", "w") as file:
                file.write("%d\n" % server.server_address[1])
            os.replace(options.port_file + ".new", options.port_file)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
