#!/usr/bin/python3
"""Serves a folder over HTTP on one address, as a well-set static web host
would.

    serve.py [--bind ADDRESS] [--port PORT] [--port-file FILE] [--csp POLICY] FOLDER

Port 0 takes a free port; --port-file receives the port once the server
listens, for a test that started it. --csp sends a Content-Security-Policy
with every answer, as a strict school server does.

A file with a precompressed twin beside it (NAME.br, NAME.gz) is sent
compressed to a browser that asks for that encoding. Every answer carries a
validator made of the file's content, never of its date, so that a reload
after a rebuild gets the new file even where the build left the old date."""

import argparse
import functools
import hashlib
import http.server
import os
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

    def __init__(self, *arguments, digests, policy=None, **keywords):
        self.digests = digests
        self.policy = policy
        super().__init__(*arguments, **keywords)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        # A twin is only ever sent for the file it stands beside, never when
        # it is asked for by its own name.
        encoding, body = None, path
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in accepted and os.path.isfile(path + suffix):
                encoding, body = name, path + suffix
                break
        tag = '"%s%s"' % (self.digests(body), "-" + encoding if encoding else "")
        wanted = self.headers.get("If-None-Match")
        if wanted and (wanted.strip() == "*" or tag in [value.strip() for value in wanted.split(",")]):
            self.send_response(304)
            self.send_common(tag, compressible=self.has_twin(path))
            self.end_headers()
            return None
        try:
            file = open(body, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(file.fileno()).st_size))
        self.send_common(tag, compressible=self.has_twin(path))
        self.end_headers()
        return file

    @staticmethod
    def has_twin(path):
        return any(os.path.isfile(path + suffix) for _, suffix in ENCODINGS)

    def send_common(self, tag, compressible):
        self.send_header("ETag", tag)
        # Every load asks whether the file changed; the answer is a 304 of a
        # few bytes when it has not.
        self.send_header("Cache-Control", "no-cache")
        if compressible:
            self.send_header("Vary", "Accept-Encoding")

    def end_headers(self):
        # The directory listing and the errors of the base class too must
        # never be kept.
        if not any(line.lower().startswith(b"cache-control:") for line in self._headers_buffer):
            self.send_header("Cache-Control", "no-cache")
        if self.policy:
            self.send_header("Content-Security-Policy", self.policy)
        super().end_headers()

    def log_message(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--port-file")
    parser.add_argument("--csp")
    parser.add_argument("folder")
    options = parser.parse_args()
    handler = functools.partial(Handler, directory=options.folder, digests=Digests(), policy=options.csp)
    with http.server.ThreadingHTTPServer((options.bind, options.port), handler) as server:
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
