#!/usr/bin/python3
"""Serves a folder over HTTP/1.1 on one address, as a well-set static web
host would.

    serve.py [--bind ADDRESS] [--port PORT] [--port-file FILE] [--csp POLICY]
             [--deadline SECONDS] FOLDER

Port 0 takes a free port; --port-file receives the port once the server
listens, for a test that started it. --csp sends a Content-Security-Policy
with every answer, as a strict school server does. A request must arrive
whole, its line and headers, within --deadline seconds (10), however slowly
its bytes come; an idle connection is closed after as long.

A file with a precompressed twin beside it (NAME.br, NAME.gz) is sent
compressed to a browser that asks for that encoding, while the folder's
twins.sha256 records that the twins were made from the file as it is now.
Every answer carries a validator made of the file's content, never of its
date, so that a reload after a rebuild gets the new file even where the
build left the old date. Answers are to be revalidated, except that a file
asked for with its build (?build=DIGEST) may be kept for a minute.

Only regular files that lie inside the folder are served, links followed
no further than the folder; nothing is listed.

One thread serves every connection from one event loop. The connections
are capped below the limit of open files; at the cap a new connection
takes the place of the oldest one that is not being answered, so that
clients which hold connections open without finishing a request cannot
keep anyone else out."""

import argparse
import asyncio
import email.utils
import errno
import hashlib
import os
import resource
import socket
import stat
import sys
import time
import urllib.parse

# The encodings served from precompressed twins, best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
# Which file each twin was made from: lines of "SHA-256  path", as
# sha256sum writes them, left by the page's packaging.
TWIN_RECORD = "twins.sha256"

# Browsers compile a module streamed from the network only when it is
# served as application/wasm.
MEDIA_TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".css": "text/css",
    ".html": "text/html; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/vnd.microsoft.icon",
    ".txt": "text/plain; charset=utf-8",
    ".zip": "application/zip",
}
REASONS = {200: "OK", 301: "Moved Permanently", 304: "Not Modified", 400: "Bad Request", 403: "Forbidden",
           404: "Not Found", 408: "Request Timeout", 431: "Request Header Fields Too Large",
           501: "Not Implemented", 505: "HTTP Version Not Supported"}

# How long a connection is read after a failure's answer before it closes.
LINGER = 1.0
# How long a request that names its build (file?build=DIGEST) may be
# answered from the browser's cache without asking. WebKit takes a
# preloaded file for the page's own fetch only from its HTTP cache, and a
# no-cache answer is never taken from there: the module would come twice.
# A minute covers a page's start; longer would keep a wrong file for long
# where a folder was replaced while a page of the old build was loading.
BUILD_AGE = 60
# A request's line and headers together; browsers send well under 8 kB.
HEAD_LIMIT = 64 * 1024
HEADER_COUNT_LIMIT = 100
# Files up to this size are read whole, so that their descriptor is closed
# before the answer goes out; larger ones are sent in pieces.
READ_WHOLE = 16 * 1024 * 1024
PIECE = 1024 * 1024
# Open files kept free beside the connections: the listening socket, the
# files being read, the log, and a burst of accepted connections that the
# loop has not handed over yet.
RESERVED_FILES = 160
ACCEPT_BURST = 64
# A file changed less than this long before its digest was taken may change
# again within the same tick of the file system's clock without a new date:
# its digest is not kept.
RACY_NS = 2 * 10**9


class Failure(Exception):
    """An answer that ends a request early: a status and its words."""

    def __init__(self, status, words):
        super().__init__(words)
        self.status = status
        self.words = words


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


def file_key(status):
    return (status.st_size, status.st_mtime_ns, status.st_ctime_ns, status.st_ino, status.st_dev)


class Digests:
    """The SHA-256 of each file, computed again whenever the file's size,
    dates or inode change, and for a file changed just before it was read.
    The change time is the one a rebuild cannot set back, as it may the
    modification time."""

    def __init__(self):
        self.known = {}

    def __call__(self, path):
        status = os.stat(path)
        key = file_key(status)
        known = self.known.get(path)
        if known and known[0] == key:
            return known[1]
        started = time.time_ns()
        digest = hashlib.sha256()
        with open(path, "rb") as file:
            for block in iter(lambda: file.read(PIECE), b""):
                digest.update(block)
        value = digest.hexdigest()
        if started - status.st_ctime_ns > RACY_NS:
            self.known[path] = (key, value)
        else:
            self.known.pop(path, None)
        return value


class TwinRecords:
    """The folder's record of which file each twin was made from, read again
    when it changes."""

    def __init__(self):
        self.key = None
        self.records = {}

    def made_from(self, root, relative):
        path = os.path.join(root, TWIN_RECORD)
        try:
            status = os.stat(path)
            if file_key(status) != self.key or time.time_ns() - status.st_ctime_ns <= RACY_NS:
                records = {}
                with open(path, encoding="utf-8", errors="replace") as file:
                    for line in file:
                        digest, _, name = line.rstrip("\n").partition("  ")
                        if len(digest) == 64 and name:
                            records[name] = digest.lower()
                self.key, self.records = file_key(status), records
        except OSError:
            self.key, self.records = None, {}
        return self.records.get(relative)


class Request:
    def __init__(self, method, target, version, headers, line):
        self.method = method
        self.target = target
        self.version = version
        self.headers = headers
        self.line = line

    def header(self, name):
        return self.headers.get(name.lower())


def printable(text):
    """A client's text as a log line may hold it: no control characters
    that could forge another line or move the terminal."""
    return "".join(c if c.isprintable() and c != "\\" else "\\x%02x" % ord(c) if ord(c) < 256 else
                   "\\u%04x" % ord(c) for c in text)


def names_build(target):
    """Whether a request's target names a build in its query, as the page
    asks for the files of its own build."""
    query = target.partition("?")[2].partition("#")[0]
    return any(name == "build" and value for name, value in urllib.parse.parse_qsl(query, keep_blank_values=True))


class Site:
    """What every connection shares: the folder, the policy and the
    digests."""

    def __init__(self, root, policy):
        # Resolved once: a server started inside its folder keeps serving
        # the folder's path after a build made the folder anew.
        self.root = os.path.abspath(root)
        self.policy = policy
        self.digests = Digests()
        self.twins = TwinRecords()

    def regular_file(self, path):
        """Whether path is a readable regular file inside the folder, with
        every link on the way resolved."""
        root = os.path.realpath(self.root)
        real = os.path.realpath(path)
        if os.path.commonpath([root, real]) != root:
            return False
        try:
            return stat.S_ISREG(os.stat(real).st_mode)
        except OSError:
            return False

    def locate(self, target):
        """The file a request's target names, or a Failure; a folder's
        address without its slash is answered with where its page is."""
        if target.startswith(("http://", "https://")):
            target = "/" + target.split("/", 3)[3] if target.count("/") >= 3 else "/"
        if not target.startswith("/"):
            raise Failure(400, "The address must start with a slash.")
        path, _, query = target.partition("?")
        path = path.partition("#")[0]
        decoded = urllib.parse.unquote(path, errors="surrogateescape")
        if "\0" in decoded or any(ord(c) < 32 for c in decoded):
            raise Failure(400, "The address holds a control character.")
        words = [word for word in decoded.split("/") if word not in ("", ".")]
        if ".." in words or any("\\" in word for word in words):
            raise Failure(404, "File not found.")
        try:
            full = os.path.join(self.root, *words)
            is_folder = os.path.isdir(full)
        except (ValueError, OSError):
            raise Failure(404, "File not found.")
        if is_folder:
            if not self.regular_file(os.path.join(full, "index.html")):
                raise Failure(404, "File not found.")
            if not path.endswith("/"):
                return None, path + "/" + ("?" + query if query else "")
            words.append("index.html")
            full = os.path.join(full, "index.html")
        if not self.regular_file(full):
            raise Failure(404, "File not found.")
        return "/".join(words), None

    def media_type(self, relative):
        return MEDIA_TYPES.get(os.path.splitext(relative)[1].lower(), "application/octet-stream")

    def current_twin(self, relative, suffix):
        """Whether the twin beside a file was made from the file as it is
        now."""
        path = os.path.join(self.root, relative)
        twin = path + suffix
        if not self.regular_file(twin) or not os.access(twin, os.R_OK):
            return False
        recorded = self.twins.made_from(self.root, relative)
        if not recorded:
            return False
        try:
            return self.digests(path) == recorded
        except OSError:
            return False


class Connection:
    """One client's connection: its requests one after another, each
    answered before the next is read."""

    def __init__(self, server, reader, writer):
        self.server = server
        self.reader = reader
        self.writer = writer
        # Whether an answer is being written: such a connection is never the
        # one that makes room for another.
        self.answering = False
        self.dropped = False
        # What has come of the next request: a client may send several at
        # once.
        self.buffer = bytearray()
        self.head_size = 0

    def drop(self):
        self.dropped = True
        self.writer.transport.abort()

    async def line(self):
        """The next line of the request's head without its line break, None
        when the client left between requests."""
        while True:
            end = self.buffer.find(b"\n")
            if end >= 0:
                data = bytes(self.buffer[:end + 1])
                del self.buffer[:end + 1]
                self.head_size += len(data)
                if self.head_size > HEAD_LIMIT:
                    raise Failure(431, "The request's headers are too long.")
                return data.rstrip(b"\r\n").decode("iso-8859-1")
            if self.head_size + len(self.buffer) > HEAD_LIMIT:
                raise Failure(431, "The request's headers are too long.")
            data = await self.reader.read(65536)
            if not data:
                if self.buffer or self.head_size:
                    raise Failure(400, "The request ended before its headers did.")
                return None
            self.buffer += data

    async def read_head(self):
        """The next request, None when the client left or sent nothing, or a
        Failure for a request that cannot be answered."""
        self.head_size = 0
        line = self.line
        first = await line()
        # A blank line or two before a request is allowed.
        for _ in range(2):
            if first != "":
                break
            first = await line()
        if first is None or first == "":
            return None
        words = first.split()
        if len(words) == 2 and words[0] == "GET":
            # HTTP/0.9: the line is the whole request.
            return Request("GET", words[1], (0, 9), {}, first)
        if len(words) != 3:
            raise Failure(400, "The request line is not understood.")
        method, target, version = words
        if not version.startswith("HTTP/"):
            raise Failure(400, "The request line is not understood.")
        try:
            major, minor = (int(part) for part in version[5:].split("."))
        except ValueError:
            raise Failure(400, "The version is not understood.")
        if major != 1:
            raise Failure(505, "Only HTTP/1 is spoken here.")
        headers = {}
        last = None
        while True:
            text = await line()
            if text == "":
                break
            if text[0] in " \t" and last:
                headers[last] += " " + text.strip()
                continue
            name, colon, value = text.partition(":")
            if not colon or not name or name != name.strip():
                raise Failure(400, "A header is not understood.")
            last = name.lower()
            headers[last] = headers[last] + ", " + value.strip() if last in headers else value.strip()
            if len(headers) > HEADER_COUNT_LIMIT:
                raise Failure(431, "The request has too many headers.")
        request = Request(method, target, (major, minor), headers, first)
        if request.version >= (1, 1) and "host" not in headers:
            raise Failure(400, "An HTTP/1.1 request names its host.")
        return request

    async def run(self):
        try:
            while True:
                try:
                    async with asyncio.timeout(self.server.deadline):
                        request = await self.read_head()
                except TimeoutError:
                    # Half a request after the deadline: it is told why;
                    # nothing at all is only closed.
                    if (self.buffer or self.head_size) and not self.dropped:
                        await self.send_failure(None, Failure(408, "The request took too long to arrive."))
                        await self.linger()
                    return
                except Failure as failure:
                    if not self.dropped:
                        await self.send_failure(None, failure)
                        await self.linger()
                    return
                if request is None:
                    return
                self.answering = True
                keep = await self.answer(request)
                self.answering = False
                if not keep:
                    return
        except (ConnectionError, OSError):
            return
        finally:
            self.server.forget(self)
            if not self.writer.transport.is_closing():
                self.writer.close()

    async def linger(self):
        """Ends a connection after a failure's answer without losing the
        answer: a client that is still sending would otherwise have the
        close reset the connection, and its unread answer with it. The
        server stops writing and reads what still comes for a moment."""
        try:
            if self.writer.can_write_eof():
                self.writer.write_eof()
            async with asyncio.timeout(LINGER):
                while await self.reader.read(65536):
                    pass
        except (TimeoutError, ConnectionError, OSError):
            pass

    def keeps_alive(self, request):
        if request.version < (1, 1):
            return False
        if "close" in (request.header("connection") or "").lower():
            return False
        # A body this server does not read would be taken for the next
        # request.
        return not request.header("transfer-encoding") and (request.header("content-length") or "0").strip() == "0"

    async def send(self, request, status, headers, body=b"", keep=False, file=None):
        if request is not None and request.version == (0, 9):
            # An HTTP/0.9 answer is the body alone.
            if request.method != "HEAD":
                self.writer.write(body)
                if file is not None:
                    await self.copy(file)
            await self.writer.drain()
            return False
        lines = ["HTTP/1.1 %d %s" % (status, REASONS[status]),
                 "Date: " + email.utils.formatdate(usegmt=True),
                 "Server: sailboat-serve"]
        lines += ["%s: %s" % pair for pair in headers]
        if not any(name == "Cache-Control" for name, _ in headers):
            lines.append("Cache-Control: no-cache")
        if self.server.site.policy:
            lines.append("Content-Security-Policy: " + self.server.site.policy)
        if not keep:
            lines.append("Connection: close")
        self.writer.write(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1"))
        if request is None or request.method != "HEAD":
            self.writer.write(body)
            if file is not None:
                await self.copy(file)
        await self.writer.drain()
        return keep

    async def copy(self, file):
        for piece in iter(lambda: file.read(PIECE), b""):
            self.writer.write(piece)
            await self.writer.drain()

    async def send_failure(self, request, failure, keep=False):
        self.server.log(request.line if request else None, failure.status)
        body = ("%d %s\n%s\n" % (failure.status, REASONS[failure.status], failure.words)).encode()
        return await self.send(request, failure.status, [("Content-Type", "text/plain; charset=utf-8"),
                                                          ("Content-Length", str(len(body)))], body, keep)

    async def answer(self, request):
        keep = self.keeps_alive(request)
        if request.method not in ("GET", "HEAD"):
            return await self.send_failure(request, Failure(501, "Only GET and HEAD are answered."), False)
        site = self.server.site
        try:
            relative, moved = site.locate(request.target)
        except Failure as failure:
            return await self.send_failure(request, failure, keep and failure.status == 404)
        if moved is not None:
            self.server.log(request.line, 301)
            return await self.send(request, 301, [("Location", moved), ("Content-Length", "0")], keep=keep)
        path = os.path.join(site.root, relative)
        # A twin is only ever sent for the file it stands beside, never when
        # it is asked for by its own name, and only while it was made from
        # that file as it is now: a file edited by hand is sent as it is.
        twins = [(name, suffix) for name, suffix in ENCODINGS if site.current_twin(relative, suffix)]
        accepted = accepted_encodings(request.header("accept-encoding"))
        encoding, body_path = None, path
        for name, suffix in twins:
            if name in accepted:
                encoding, body_path = name, path + suffix
                break
        common = []
        try:
            tag = '"%s%s"' % (site.digests(body_path)[:32], "-" + encoding if encoding else "")
            file = open(body_path, "rb")
        except OSError:
            return await self.send_failure(request, Failure(403, "The file cannot be read."), keep)
        with file:
            common.append(("ETag", tag))
            # A load asks whether the file changed, and the answer is a 304 of
            # a few bytes when it has not; only a file of a named build is
            # kept a little while without asking.
            common.append(("Cache-Control", "max-age=%d" % BUILD_AGE if names_build(request.target) else "no-cache"))
            if twins:
                common.append(("Vary", "Accept-Encoding"))
            wanted = request.header("if-none-match")
            if wanted and (wanted.strip() == "*" or tag in [value.strip() for value in wanted.split(",")]):
                self.server.log(request.line, 304)
                return await self.send(request, 304, common, keep=keep)
            size = os.fstat(file.fileno()).st_size
            headers = [("Content-Type", site.media_type(relative))]
            if encoding:
                headers.append(("Content-Encoding", encoding))
            headers += [("Content-Length", str(size))] + common
            self.server.log(request.line, 200, size)
            if size <= READ_WHOLE:
                body = file.read() if request.method != "HEAD" else b""
                file.close()
                return await self.send(request, 200, headers, body, keep)
            return await self.send(request, 200, headers, keep=keep, file=file)


class Server:
    def __init__(self, site, deadline, capacity, listener):
        self.site = site
        self.deadline = deadline
        self.capacity = capacity
        self.listener = listener
        # Every open connection, the oldest first, and those accepted but
        # not yet set up.
        self.connections = {}
        self.pending = 0
        self.accepting = False
        self.loop = asyncio.get_running_loop()
        self.told = 0

    def log(self, line, status, size=None):
        sys.stderr.write('"%s" %d %s\n' % (printable(line) if line is not None else "-", status,
                                           size if size is not None else "-"))

    def start_accepting(self):
        if not self.accepting:
            self.accepting = True
            self.loop.add_reader(self.listener, self.accept)

    def stop_accepting(self):
        if self.accepting:
            self.accepting = False
            self.loop.remove_reader(self.listener)

    def forget(self, connection):
        self.connections.pop(connection, None)
        # A server that was full and had no one to drop waits for this.
        self.start_accepting()

    def accept(self):
        """Takes the connections that wait, as many as there is room for. At
        the cap the oldest connection that is not being answered is dropped,
        and its place taken once its descriptor is closed, at the next turn
        of the loop; where every connection is being answered, accepting
        waits for one to end. It never spins."""
        for _ in range(ACCEPT_BURST):
            if len(self.connections) + self.pending >= self.capacity:
                oldest = next((other for other in self.connections if not other.answering), None)
                if oldest is None:
                    self.stop_accepting()
                    return
                self.connections.pop(oldest)
                oldest.drop()
                return
            try:
                client, _ = self.listener.accept()
            except (BlockingIOError, InterruptedError):
                return
            except OSError as error:
                if error.errno in (errno.EMFILE, errno.ENFILE, errno.ENOBUFS, errno.ENOMEM):
                    # Other files took what the cap left free: a pause, told
                    # once in a while, instead of a loop that spins.
                    now = time.monotonic()
                    if now - self.told > 10:
                        self.told = now
                        sys.stderr.write("serve.py: out of open files; accepting again shortly\n")
                    self.stop_accepting()
                    self.loop.call_later(0.1, self.start_accepting)
                return
            self.pending += 1
            self.loop.create_task(self.serve(client))

    async def serve(self, client):
        try:
            # An answer goes out as its head and then its body. Held back
            # until the head's acknowledgement, which the browser delays,
            # every answer after a connection's first would wait 40 ms;
            # asyncio sets this only on sockets it accepts itself.
            client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            reader, writer = await asyncio.open_connection(sock=client, limit=HEAD_LIMIT)
        except OSError:
            client.close()
            return
        finally:
            self.pending -= 1
        connection = Connection(self, reader, writer)
        self.connections[connection] = None
        await connection.run()


def open_files_limit():
    """Raises the limit of open files as far as the system allows, and
    returns it."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = hard if hard != resource.RLIM_INFINITY else 65536
    wanted = min(wanted, 65536)
    if soft != resource.RLIM_INFINITY and soft < wanted:
        try:
            resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, hard))
            soft = wanted
        except (ValueError, OSError):
            pass
    return soft if soft != resource.RLIM_INFINITY else 65536


def quiet_loop_errors(loop, context):
    """The loop's own reports in one line each, and none for a client that
    went away."""
    error = context.get("exception")
    if isinstance(error, (ConnectionError, TimeoutError)):
        return
    sys.stderr.write("serve.py: %s: %s\n" % (context.get("message"), error))


def fail(message, code=2):
    sys.stderr.write("serve.py: %s\n" % message)
    sys.exit(code)


async def serve(options, listener, deadline):
    limit = open_files_limit()
    server = Server(Site(options.folder, options.csp), deadline, max(16, limit - RESERVED_FILES), listener)
    asyncio.get_running_loop().set_exception_handler(quiet_loop_errors)
    server.start_accepting()
    if options.port_file:
        try:
            with open(options.port_file + ".new", "w") as file:
                file.write("%d\n" % listener.getsockname()[1])
            os.replace(options.port_file + ".new", options.port_file)
        except OSError as error:
            fail("cannot write the port to %s: %s" % (options.port_file, error.strerror or error))
    await asyncio.Event().wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", default="8000")
    parser.add_argument("--port-file")
    parser.add_argument("--csp")
    parser.add_argument("--deadline", default="10")
    parser.add_argument("folder")
    options = parser.parse_args()
    try:
        port = int(options.port)
    except ValueError:
        port = -1
    if not 0 <= port <= 65535:
        fail("the port must be a number from 0 to 65535, not %s" % options.port)
    try:
        deadline = float(options.deadline)
    except ValueError:
        deadline = 0
    if not 0 < deadline <= 3600:
        fail("the deadline must be a number of seconds above 0, not %s" % options.deadline)
    if options.csp is not None and any(ord(c) < 32 or ord(c) > 126 for c in options.csp):
        fail("the policy must be printable ASCII on one line")
    if not os.path.isdir(options.folder):
        fail("%s %s" % (options.folder, "is not a folder" if os.path.exists(options.folder) else "does not exist"))
    try:
        family = socket.AF_INET6 if ":" in options.bind else socket.AF_INET
        listener = socket.socket(family, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind((options.bind, port))
    except OSError as error:
        taken = " is taken" if error.errno == errno.EADDRINUSE else ""
        fail("cannot listen on %s port %d%s: %s" % (options.bind, port, taken, error.strerror or error), 1)
    listener.listen(4096)
    listener.setblocking(False)
    try:
        asyncio.run(serve(options, listener, deadline))
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
