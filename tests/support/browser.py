"""Debian's Chromium and the page's server, for the browser tests and the
benchmarks: a server of its own on a free port of 127.0.0.1, and a headless
browser with a profile of its own that reaches nothing outside this machine."""

import os
import subprocess

from waiting import Failure, wait

SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "serve.py")


def serve(folder, work, name, extra=()):
    """Serves folder on a free port; returns the server's process and the
    page's address. Its log goes to work/name.log."""
    port_file = os.path.join(work, name + ".port")
    if os.path.exists(port_file):
        os.remove(port_file)
    with open(os.path.join(work, name + ".log"), "w") as log:
        server = subprocess.Popen(
            ["/usr/bin/python3", SERVE, "--bind", "127.0.0.1", "--port", "0", "--port-file", port_file, *extra, folder],
            stdout=subprocess.DEVNULL, stderr=log)
    try:
        wait("the web server for " + folder, lambda: server.poll() is not None or os.path.exists(port_file))
    except Failure:
        server.terminate()
        raise
    if server.poll() is not None:
        raise RuntimeError("the web server for %s did not start" % folder)
    with open(port_file) as file:
        return server, "http://127.0.0.1:%s/" % file.read().strip()


def chromium(profile, language=None, log=None, extra=()):
    """A headless Chromium through chromium-driver. It does no background
    networking and uses software WebGL; extra adds switches of its own."""
    # Only the browser needs Selenium: the scenarios' list is read without it.
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    options.binary_location = os.environ.get("CHROMIUM", "/usr/bin/chromium")
    arguments = [
        "--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--disable-quic", "--window-size=1500,1200", "--user-data-dir=" + profile,
    ]
    arguments.extend(extra)
    if language:
        arguments.append("--lang=" + language)
        options.add_experimental_option("prefs", {"intl.accept_languages": language})
    # Chromium does not start as root without it; users are not root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        arguments.append("--no-sandbox")
    for argument in arguments:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service("/usr/bin/chromedriver", log_output=log) if log else Service("/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)
