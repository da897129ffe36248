#!/usr/bin/python3
"""Finishes the page's folder as it is published: names the build by a
digest of its files, gives the offline worker the list of those files with
their digests, puts compressed twins beside the files a server sends
compressed, and can make the one-file page that runs from a disk.

    web_package.py FOLDER MODULE [--one-file PAGE.html]

Running it again on a folder it finished gives the same folder."""

import argparse
import base64
import gzip
import hashlib
import os
import re
import subprocess
import sys

WORKER = "service-worker.js"
TWINS = (".br", ".gz")
# Which file each twin was made from, as sha256sum writes it: a server sends
# a twin only while its file is the one recorded here.
TWIN_RECORD = "twins.sha256"
# What a server sends compressed: text and the module. Pictures are
# compressed already.
COMPRESSIBLE = (".html", ".css", ".js", ".wasm", ".webmanifest", ".txt", ".json")
SMALLEST_TWIN = 1024


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def read(path):
    with open(path, "rb") as file:
        return file.read()


def write(path, data):
    with open(path + ".new", "wb") as file:
        file.write(data)
    os.replace(path + ".new", path)


def one_page_name(folder):
    """The name the page gives its one-file twin, which may lie in the
    folder for use from a disk but is no file of the served page."""
    index = os.path.join(folder, "index.html")
    if not os.path.isfile(index):
        return None
    match = re.search(rb'<html\b[^>]*\bdata-one-page="([^"]*)"', read(index))
    return match.group(1).decode() if match else None


def files_of(folder):
    """Every file of the build, as paths relative to the folder, twins, the
    worker and the one-file page left out, in a fixed order."""
    one_page = one_page_name(folder)
    found = []
    for parent, directories, names in os.walk(folder):
        directories.sort()
        for name in sorted(names):
            relative = os.path.relpath(os.path.join(parent, name), folder).replace(os.sep, "/")
            if relative in (WORKER, TWIN_RECORD, one_page) or relative.endswith(TWINS) or relative.endswith(".new"):
                continue
            found.append(relative)
    return sorted(found)


def set_attribute(page, name, value):
    pattern = re.compile(rb'(<html\b[^>]*\b' + name.encode() + rb'=")[^"]*(")')
    if not pattern.search(page):
        raise SystemExit("web_package: the page has no %s on its html element" % name)
    return pattern.sub(lambda match: match.group(1) + value.encode() + match.group(2), page, count=1)


VERSIONED = re.compile(rb'((?:href|src)="[^"?]+\?build=)[0-9a-f]*(")')


def blank(page):
    """The page with everything this script fills in taken out again, so that
    a folder finished twice gets the same digest."""
    page = set_attribute(page, "data-build", "")
    page = set_attribute(page, "data-module-bytes", "0")
    return VERSIONED.sub(rb"\1\2", page)


def fill(page, build, module_bytes):
    page = set_attribute(page, "data-build", build)
    page = set_attribute(page, "data-module-bytes", str(module_bytes))
    return VERSIONED.sub(lambda match: match.group(1) + build.encode() + match.group(2), page)


def build_digest(folder, files):
    digest = hashlib.sha256()
    for relative in files:
        data = read(os.path.join(folder, relative))
        if relative == "index.html":
            # The page carries the digest itself.
            data = blank(data)
        digest.update(relative.encode() + b"\0" + sha256(data).encode() + b"\n")
    return digest.hexdigest()[:16]


def fill_worker(source, build, entries):
    listing = ",\n".join('  ["%s", "%s", %d]' % entry for entry in entries)
    text = source.decode()
    for pattern, replacement in ((r'^const BUILD = "[^"]*";$', 'const BUILD = "%s";' % build),
                                 (r"^const FILES = \[.*?\];$", "const FILES = [\n%s\n];" % listing)):
        text, count = re.subn(pattern, lambda _: replacement, text, count=1, flags=re.M | re.S)
        if count != 1:
            raise SystemExit("web_package: the worker has no line to fill for " + pattern)
    return text.encode()


def make_twins(folder, relative):
    """Writes the twins worth having; returns the record line of the file
    they were made from, or None."""
    path = os.path.join(folder, relative)
    data = read(path)
    for suffix in TWINS:
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    if not relative.endswith(COMPRESSIBLE) or len(data) < SMALLEST_TWIN:
        return None
    brotli = subprocess.run(["brotli", "-c", "-q", "11", "-w", "24", path], check=True, capture_output=True).stdout
    zipped = gzip.compress(data, 9, mtime=0)
    made = False
    for suffix, twin in ((".br", brotli), (".gz", zipped)):
        if len(twin) < len(data):
            write(path + suffix, twin)
            made = True
    return "%s  %s\n" % (sha256(data), relative) if made else None


def inline_script(data):
    # Nothing inside a script element may end it early.
    return re.sub(rb"</(script)", rb"<\\/\1", data, flags=re.I)


def one_file(folder, module, page):
    """The page with its style sheet, its scripts, the module and an icon
    inside it. A file has no server and no policy: it may hold all of them
    inline. It has no manifest and no worker, since from a disk there is
    nothing to install. The module goes in gzip-compressed, which the page
    unpacks as it compiles."""
    page = blank(page)
    for pattern in (rb'<link rel="manifest"[^>]*>\n?', rb'<link rel="preload"[^>]*>\n?',
                    rb'<link rel="apple-touch-icon"[^>]*>\n?', rb'<link rel="icon"[^>]*sizes="192x192"[^>]*>\n?'):
        page = re.sub(pattern, b"", page)

    def icon(match):
        data = base64.b64encode(read(os.path.join(folder, match.group(2).decode())))
        return match.group(1) + b"data:image/png;base64," + data + match.group(3)
    page = re.sub(rb'(<link rel="icon"[^>]*href=")([^"]+\.png)(")', icon, page)

    def replace_once(old, new):
        nonlocal page
        if page.count(old) != 1:
            raise SystemExit("web_package: the page has no single %r" % old)
        page = page.replace(old, new)
    replace_once(b'<link rel="stylesheet" href="sailboat.css">',
                 b"<style>\n" + read(os.path.join(folder, "sailboat.css")) + b"</style>")
    replace_once(b'<noscript><link rel="stylesheet" href="noscript.css"></noscript>',
                 b"<noscript><style>\n" + read(os.path.join(folder, "noscript.css")) + b"</style></noscript>")
    wasm = base64.b64encode(gzip.compress(read(os.path.join(folder, module + ".wasm")), 9, mtime=0))
    replace_once(b'<script defer src="%s.js?build="></script>' % module.encode(),
                 b'<script type="application/octet-stream" id="sailboat-module" data-encoding="gzip">' + wasm +
                 b"</script>\n<script>" + inline_script(read(os.path.join(folder, module + ".js"))) + b"</script>")
    replace_once(b'<script defer src="sailboat-page.js?build="></script>',
                 b"<script>" + inline_script(read(os.path.join(folder, "sailboat-page.js"))) + b"</script>")
    return page


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("module")
    parser.add_argument("--one-file")
    options = parser.parse_args()
    folder = options.folder

    files = files_of(folder)
    for required in ("index.html", WORKER, options.module + ".js", options.module + ".wasm"):
        if not os.path.isfile(os.path.join(folder, required)):
            raise SystemExit("web_package: %s has no %s" % (folder, required))
    build = build_digest(folder, files)
    index = os.path.join(folder, "index.html")
    page = fill(read(index), build, os.path.getsize(os.path.join(folder, options.module + ".wasm")))
    write(index, page)

    entries = [("./", sha256(page), len(page))] + [
        (relative, sha256(data), len(data)) for relative, data in
        ((relative, read(os.path.join(folder, relative))) for relative in files)]
    worker = os.path.join(folder, WORKER)
    write(worker, fill_worker(read(worker), build, entries))

    records = [make_twins(folder, relative) for relative in files + [WORKER]]
    write(os.path.join(folder, TWIN_RECORD), "".join(sorted((record for record in records if record), key=lambda line: line.split("  ", 1)[1])).encode())

    if options.one_file:
        write(options.one_file, one_file(folder, options.module, page))
    print("build %s: %d files" % (build, len(entries) - 1))


if __name__ == "__main__":
    sys.exit(main())
