#!/usr/bin/python3
"""The page in the other engines that students meet: Debian's Firefox ESR,
driven by puppeteer-core over WebDriver BiDi (firefox.js), and WebKitGTK's
MiniBrowser, Safari's engine, driven by WebKitWebDriver. Each has a window
on an X server of its own, a home of its own and a server of its own: Form1,
the form's controls in HTML, the three commands pixel for pixel against the
Linux build, the dialog, the ending page and a console without errors.

    engines.py firefox|webkit

FOLDER, REFERENCE and WORK come from CTest; SAILBOAT_NPM_TOOLS, for
Firefox, from test.sh."""

import glob
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page as common  # noqa: E402
from page import (BUTTON1, BUTTON2, BUTTON3, DIALOG_TAIL, EDIT1, EDIT2, EDIT3, EDIT4, FORM1_TREE,  # noqa: E402
                  LABEL1_INK_FREE, PAINT, Failure, check, run)

WORK = os.environ["WORK"]
FOLDER = os.environ["FOLDER"]
REFERENCE = os.environ["REFERENCE"]
TIMEOUT = 90

# The form's controls in HTML as the DOM has them: tag and name, in order.
MIRROR = """(() => [...document.querySelectorAll('#mirror [role=img], #mirror input, #mirror button')].map(e => {
    const labelled = e.getAttribute('aria-labelledby');
    return [e.getAttribute('role') || e.tagName.toLowerCase(),
            labelled ? document.getElementById(labelled).textContent : e.getAttribute('aria-label') || e.textContent];
  }))()"""
ROLES = {"image": "img", "textbox": "input", "button": "button"}

# The console of an engine whose driver does not give it: what the page
# reports from the moment this is run.
WATCH = """(() => { window.sailboatConsole = [];
    for (const level of ['error', 'warn']) {
      const original = console[level].bind(console);
      console[level] = (...rest) => { window.sailboatConsole.push({level, text: rest.join(' ')}); original(...rest); };
    }
    // What the page itself has handled, the program's normal end among it,
    // is no error.
    window.addEventListener('error', e => e.defaultPrevented || window.sailboatConsole.push(
      {level: 'error', text: String(e.message) + ' ' + (e.error && e.error.stack || '')}));
    window.addEventListener('unhandledrejection', e => e.defaultPrevented || window.sailboatConsole.push(
      {level: 'error', text: String(e.reason) + ' ' + (e.reason && e.reason.stack || '')}));
    return true; })()"""


def start_x(folder):
    """An X server of the test's own; returns it and its display."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL,
                              stderr=open(os.path.join(folder, "xvfb.log"), "w"))
    os.close(write)
    with os.fdopen(read) as pipe:
        display = pipe.readline().strip()
    if not display:
        raise Failure("Xvfb did not start")
    return server, ":" + display


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Firefox:
    def __init__(self, folder, environment):
        tools = os.environ.get("SAILBOAT_NPM_TOOLS", "")
        if not os.path.isdir(os.path.join(tools, "node_modules", "puppeteer-core")):
            raise Failure("puppeteer-core is not in %r: test.sh sets SAILBOAT_NPM_TOOLS" % tools)
        environment = dict(environment, NODE_PATH=os.path.join(tools, "node_modules"))
        self.process = subprocess.Popen(
            ["node", os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox.js"),
             os.path.join(folder, "profile")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(os.path.join(folder, "firefox.log"), "w"),
            text=True, env=environment)

    def ask(self, **request):
        self.process.stdin.write(json.dumps(request) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise Failure("Firefox's driver ended (see firefox.log)")
        answer = json.loads(line)
        if "error" in answer:
            raise Failure("Firefox: %s: %s" % (request["op"], answer["error"]))
        return answer.get("value")

    def goto(self, url):
        self.ask(op="goto", url=url)

    def eval(self, code):
        return self.ask(op="eval", code=code)

    def click(self, x, y):
        self.ask(op="click", x=x, y=y)

    def type(self, text):
        self.ask(op="type", text=text)

    def key(self, key):
        self.ask(op="key", key=key)

    def select_all(self):
        self.ask(op="chord", modifier="Control", key="KeyA")

    def screenshot(self, path):
        self.ask(op="screenshot", path=path)

    def console(self):
        return self.ask(op="console")

    def close(self):
        try:
            self.process.stdin.close()
            self.process.wait(20)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()


class WebKit:
    def __init__(self, folder, environment):
        from selenium import webdriver
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.keys import Keys
        self.chains, self.builder, self.keys = ActionChains, ActionBuilder, Keys
        binaries = glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser")
        if not binaries:
            raise Failure("no MiniBrowser: webkit2gtk-driver is missing")
        port = free_port()
        self.service = subprocess.Popen(["WebKitWebDriver", "--port=%d" % port], env=environment,
                                        stdout=subprocess.DEVNULL,
                                        stderr=open(os.path.join(folder, "webkitwebdriver.log"), "w"))
        options = webdriver.WebKitGTKOptions()
        options.binary_location = binaries[0]
        options.add_argument("--automation")
        deadline = time.monotonic() + 20
        while True:
            try:
                self.driver = webdriver.Remote("http://127.0.0.1:%d" % port, options=options)
                break
            except Exception:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.3)
        self.driver.set_window_rect(0, 0, 1500, 1150)

    def goto(self, url):
        self.driver.get(url)

    def eval(self, code):
        return self.driver.execute_script("return " + code)

    def click(self, x, y):
        actions = self.builder(self.driver)
        actions.pointer_action.move_to_location(x, y).click()
        actions.perform()

    def type(self, text):
        self.chains(self.driver).send_keys(text).perform()

    def key(self, key):
        self.chains(self.driver).send_keys({"Escape": self.keys.ESCAPE, "Enter": self.keys.ENTER}[key]).perform()

    def select_all(self):
        self.chains(self.driver).key_down(self.keys.CONTROL).send_keys("a").key_up(self.keys.CONTROL).perform()

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def console(self):
        entries = self.eval("(window.sailboatConsole || []).splice(0)")
        return entries or []

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.service.terminate()
            self.service.wait()


def pixel(shot, x, y):
    text = run("convert", shot, "-crop", "1x1+%d+%d" % (x, y), "+repage", "-depth", "8", "txt:-")
    return re.search(r"#([0-9A-Fa-f]{6})", text.splitlines()[-1]).group(1).upper()


def difference(folder, shot, reference_name, background):
    """Pixels in which the paint area differs from the Linux build's."""
    with open(os.path.join(REFERENCE, "background")) as file:
        linux_background = file.read().strip()
    reference, ours = os.path.join(folder, "reference.png"), os.path.join(folder, "ours.png")
    run("convert", os.path.join(REFERENCE, reference_name), "-fill", "#FF00FF", "-opaque", "#" + linux_background,
        reference)
    run("convert", shot, "-crop", "800x800+%d+%d" % PAINT, "+repage", "-fill", "#FF00FF", "-opaque",
        "#" + background, ours)
    result = subprocess.run(["compare", "-metric", "AE", reference, ours, "null:"], capture_output=True, text=True)
    return int(float(result.stderr.split()[0]))


def wait(what, condition, seconds=TIMEOUT):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.2)
    raise Failure("%s: not within %d s" % (what, seconds))


def scenario(engine, browser, folder, url):
    shots = [0]

    def shot():
        shots[0] += 1
        path = os.path.join(folder, "shot-%02d.png" % shots[0])
        browser.screenshot(path)
        return path

    opened = time.monotonic()
    browser.goto(url)
    if engine == "webkit":
        browser.eval(WATCH)
    state = {}

    def painted():
        path = shot()
        state["background"] = pixel(path, 20, 20)
        return pixel(path, *LABEL1_INK_FREE) != state["background"]
    wait("Form1 painted", painted)
    print("%s: Form1 painted %.2f s after the page was opened" % (engine, time.monotonic() - opened))
    background = state["background"]
    language = browser.eval("navigator.language")
    check(language == "en-US", "%s: navigator.language is %r" % (engine, language))
    mirror = browser.eval(MIRROR)
    expected = [[ROLES[role], name] for role, name in FORM1_TREE]
    check(mirror == expected, "the form's controls in HTML are %r" % mirror)

    def type_into(point, text):
        browser.click(*point)
        time.sleep(0.2)
        browser.select_all()
        browser.type(text)
        time.sleep(0.1)

    def expect(reference_name, name):
        last = [None]

        def same():
            last[0] = difference(folder, shot(), reference_name, background)
            return last[0] == 0
        try:
            wait("the picture after " + name, same, 15)
        except Failure:
            raise Failure("%s: after %s the paint area differs from the Linux build's in %s pixels"
                          % (engine, name, last[0]))
        print("%s: after %s the paint area is the Linux build's, pixel for pixel" % (engine, name))

    type_into(EDIT1, "1")
    browser.click(*BUTTON1)
    expect("linux-scale.png", "the scale")
    type_into(EDIT2, "30")
    browser.click(*BUTTON2)
    expect("linux-rotate.png", "the rotation")
    type_into(EDIT3, "20")
    type_into(EDIT4, "10")
    browser.click(*BUTTON3)
    expect("linux-shift.png", "the shift")

    type_into(EDIT2, "abc")
    browser.click(*BUTTON2)
    dialog = """(() => { const box = document.querySelector('#mirror-dialog [role=alertdialog]');
        return box && [box.getAttribute('aria-modal'), document.getElementById(box.getAttribute('aria-labelledby'))
          .textContent, document.getElementById(box.getAttribute('aria-describedby')).textContent,
          document.activeElement.textContent]; })()"""
    wait("the dialog", lambda: browser.eval(dialog) is not None, 15)
    seen = browser.eval(dialog)
    check(seen == ["true", "sailboat", '"abc" is an invalid integer.' + DIALOG_TAIL, "OK"],
          "%s: the dialog is %r" % (engine, seen))
    print("%s: the dialog is a modal alert dialog with the focus on OK" % engine)
    browser.key("Escape")
    ended = "(() => !document.getElementById('ended').hidden && document.getElementById('screen') === null)()"
    wait("the page saying that the program has ended", lambda: browser.eval(ended), 15)
    print("%s: Escape is Cancel, and the page says that the program has ended" % engine)
    time.sleep(0.5)
    messages = browser.console()
    with open(os.path.join(folder, "console.log"), "w") as file:
        json.dump(messages, file, ensure_ascii=False, indent=1)
    errors = [m for m in messages if m["level"] == "error"]
    check(not errors, "%s: the console has errors: %r" % (engine, errors))
    print("%s: the console has no error (%d messages in all)" % (engine, len(messages)))


def main():
    engine = sys.argv[1]
    folder = os.path.join(WORK, engine)
    shutil.rmtree(folder, ignore_errors=True)
    home, runtime = os.path.join(folder, "home"), os.path.join(folder, "run")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    xserver, display = start_x(folder)
    server = browser = None
    try:
        server, url = common.browser.serve(FOLDER, folder, "server")
        # WebKitGTK takes navigator.language from the locale; without one it
        # reports "C".
        environment = dict(os.environ, DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=runtime,
                           XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                           XDG_DATA_HOME=os.path.join(home, ".local", "share"), LANG="en_US.UTF-8",
                           LC_ALL="en_US.UTF-8")
        environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
        browser = (Firefox if engine == "firefox" else WebKit)(folder, environment)
        scenario(engine, browser, folder, url)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        if browser is not None:
            browser.close()
        if server is not None:
            server.terminate()
            server.wait()
        xserver.terminate()
        xserver.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
