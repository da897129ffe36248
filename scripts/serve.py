#!/usr/bin/python3
"""Serves a folder over HTTP on one address, as a static web host would.

    serve.py [--bind ADDRESS] [--port PORT] [--port-file FILE] FOLDER

Port 0 takes a free port; --port-file receives the port once the server
listens, for a test that started it."""

import argparse
import os
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile a module streamed from the network only when it is
    # served as application/wasm.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        # Every reload must load the program the folder holds now.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--port-file")
    parser.add_argument("folder")
    options = parser.parse_args()
    handler = functools.partial(Handler, directory=options.folder)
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
