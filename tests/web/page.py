#!/usr/bin/python3
"""The web build in a real browser: Debian's Chromium, driven through
chromium-driver, on a page served from the folder web.sh left, on a port of
the test's own on 127.0.0.1.

    page.py SCENARIO

FOLDER (the page's folder), REFERENCE (the Linux build's pictures, from the
reference fixture) and WORK come from CTest."""

import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import browser  # noqa: E402
import screen  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

WORK = os.environ["WORK"]
FOLDER = os.environ["FOLDER"]
REFERENCE = os.environ["REFERENCE"]

# Form1's layout, in the program's pixels.
PAINT = (48, 56)
EDIT1, BUTTON1 = (992 + 40, 144 + 14), (952 + 86, 192 + 25)
EDIT2, BUTTON2 = (992 + 40, 392 + 14), (952 + 88, 448 + 24)
EDIT3, EDIT4, BUTTON3 = (944 + 40, 648 + 14), (1056 + 40, 648 + 14), (965 + 82, 704 + 25)
LABEL1_INK_FREE = (920 + 225, 104 + 18)

TIMEOUT = 90


class Failure(Exception):
    pass


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


class Page:
    """One browser with the page open, at a language and a device pixel ratio."""

    def __init__(self, name, language="en-US", ratio=1, url=None, site=FOLDER, profile=None, switches=()):
        """Opens the page served from site, or the address url with no
        server of the page's own; profile keeps the browser's profile
        between two Pages."""
        self.name = name
        self.ratio = ratio
        # The program's pixels are scale device pixels each, the ratio
        # rounded down; the page's CSS pixels are ratio device pixels.
        self.scale = max(1, int(ratio + 1e-6))
        self.folder = os.path.join(WORK, name)
        os.makedirs(self.folder, exist_ok=True)
        self.shots = 0
        self.server = None
        if url is None:
            try:
                self.server, self.url = browser.serve(site, self.folder, "server")
            except RuntimeError as error:
                raise Failure(str(error))
        else:
            self.url = url
        self.driver = browser.chromium(profile or os.path.join(self.folder, "profile"), language,
                                       os.path.join(self.folder, "chromedriver.log"), switches)
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 1400, "height": 1000, "deviceScaleFactor": ratio, "mobile": False})
        if self.url.startswith("http"):
            origin = "/".join(self.url.split("/")[:3])
            self.driver.execute_cdp_cmd("Browser.grantPermissions", {
                "origin": origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.open(self.url)

    def open(self, url):
        self.opened = time.monotonic()
        self.driver.get(url)

    def throttle(self, bytes_per_second, latency_ms):
        """Chromium's network throttling, for every load from now on."""
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": latency_ms, "downloadThroughput": bytes_per_second,
            "uploadThroughput": bytes_per_second})

    def offline_ready(self):
        """Waits until the offline worker controls the page; returns the
        names of the caches then."""
        read = """const done = arguments[arguments.length - 1];
            Promise.race([navigator.serviceWorker.ready, new Promise(r => setTimeout(r, 2000))]).then(
              async () => done({controlled: Boolean(navigator.serviceWorker.controller), names: await caches.keys()}),
              error => done({error: String(error)}));"""
        state = {}

        def ready():
            state.update(self.driver.execute_async_script(read))
            return state.get("controlled")
        self.wait("the offline worker in control", ready, 60)
        return state["names"]

    def build(self):
        return self.script("return document.documentElement.dataset.build")

    def loaded_builds(self):
        """The builds named by the loader's and the module's addresses that
        this page loaded."""
        names = self.script("return performance.getEntriesByType('resource').map(e => e.name)")
        return sorted({re.search(r"build=([0-9a-f]+)", name).group(1) for name in names
                       if re.search(r"\.(js|wasm)\?build=", name)})

    def stop_server(self):
        if self.server:
            self.server.terminate()
            self.server.wait()
            self.server = None

    def console(self):
        """What the page wrote to the console since the last call."""
        entries = self.driver.get_log("browser")
        with open(os.path.join(self.folder, "console.log"), "a") as file:
            for entry in entries:
                file.write(json.dumps(entry) + "\n")
        return entries

    def close(self):
        try:
            self.console()
        except Exception:
            pass
        self.driver.quit()
        self.stop_server()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    # The user's eyes: the page in device pixels.
    def screenshot(self):
        self.shots += 1
        path = os.path.join(self.folder, "shot-%02d.png" % self.shots)
        self.driver.save_screenshot(path)
        self.last = path
        return path

    def pixel(self, x, y, shot=None):
        """The colour at the program's pixel (x, y), read from a screenshot,
        as RRGGBB."""
        s = self.scale
        text = run("convert", shot or self.last, "-crop", "1x1+%d+%d" % (x * s, y * s), "+repage",
                   "-depth", "8", "txt:-")
        return re.search(r"#([0-9A-Fa-f]{6})", text.splitlines()[-1]).group(1).upper()

    def wait(self, what, condition, seconds=TIMEOUT):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.2)
        raise Failure("%s: not within %d s (last screenshot %s)" % (what, seconds, getattr(self, "last", None)))

    def wait_form1(self):
        """Waits until Form1 is painted: Label1 shows its own background."""
        def painted():
            self.screenshot()
            self.background = self.pixel(20, 20)
            return self.pixel(*LABEL1_INK_FREE) != self.background
        self.wait("Form1 painted", painted)
        return time.monotonic() - self.opened

    # The user's hands, through the browser's own input events.
    def click(self, x, y):
        """A click at the program's pixel (x, y)."""
        x, y = x * self.scale / self.ratio, y * self.scale / self.ratio
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left", "buttons": 1 if kind == "mousePressed" else 0,
                "clickCount": 1})
            time.sleep(0.05)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()
        time.sleep(0.1)

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()
        time.sleep(0.1)

    def type_into(self, point, text):
        self.click(*point)
        self.chord(Keys.CONTROL, "a")
        self.keys(Keys.BACKSPACE)
        if text:
            self.keys(text)

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def announcement(self):
        return self.script("return document.getElementById('announcement').textContent")

    def wait_announcement(self, what, expected):
        self.wait(what, lambda: expected in self.announcement())

    def dialog(self):
        """The page's dialog as a screen reader meets it: its role, whether it
        is modal, its name and its description; None while there is none."""
        return self.script("""const box = document.querySelector('#mirror-dialog [role=alertdialog]');
            if (box === null) return null;
            const text = id => document.getElementById(id).textContent;
            return {modal: box.getAttribute('aria-modal'), lang: box.lang,
                    name: text(box.getAttribute('aria-labelledby')),
                    description: text(box.getAttribute('aria-describedby')),
                    buttons: [...box.querySelectorAll('button')].map(b => b.textContent),
                    focus: document.activeElement.textContent}""")

    def wait_dialog(self, what, message):
        self.wait(what, lambda: (self.dialog() or {}).get("description", "").startswith(message))

    def focused(self):
        """The element with the browser's focus: its tag and its name."""
        return self.script("""const e = document.activeElement;
            const labelled = e.getAttribute('aria-labelledby');
            const name = labelled ? document.getElementById(labelled).textContent
                                  : e.getAttribute('aria-label') || e.textContent;
            return [e.tagName, name]""")

    def paint_area(self, name):
        """The paint area of the last screenshot, in device pixels."""
        r = self.scale
        path = os.path.join(self.folder, name + ".png")
        run("convert", self.last, "-crop", "%dx%d+%d+%d" % (800 * r, 800 * r, PAINT[0] * r, PAINT[1] * r),
            "+repage", path)
        return path

    def difference(self, reference_name, name):
        """Pixels in which the paint area differs from the Linux build's picture
        magnified by the scale, each background taken for the same colour."""
        with open(os.path.join(REFERENCE, "background")) as file:
            linux_background = file.read().strip()
        reference = os.path.join(self.folder, "reference.png")
        ours = os.path.join(self.folder, "ours.png")
        run("convert", os.path.join(REFERENCE, reference_name), "-fill", "#FF00FF", "-opaque",
            "#" + linux_background, "-sample", "%d%%" % (100 * self.scale), reference)
        run("convert", self.paint_area(name), "-fill", "#FF00FF", "-opaque", "#" + self.background, ours)
        result = subprocess.run(["compare", "-metric", "AE", reference, ours, "null:"], capture_output=True,
                                text=True)
        return int(float(result.stderr.split()[0]))

    def expect_picture(self, reference_name, name):
        # The canvas may show the new picture a frame late.
        differs = [None]

        def same():
            self.screenshot()
            differs[0] = self.difference(reference_name, name)
            return differs[0] == 0
        try:
            self.wait("the picture after " + name, same, 15)
        except Failure:
            raise Failure("after %s the paint area differs from the Linux build's in %s pixels (%s)"
                          % (name, differs[0], self.last))
        print("after %s: the paint area is the Linux build's, pixel for pixel" % name)

    def scale_rotate_shift(self):
        self.type_into(EDIT1, "1")
        self.click(*BUTTON1)
        self.expect_picture("linux-scale.png", "scale")
        self.type_into(EDIT2, "30")
        self.click(*BUTTON2)
        self.expect_picture("linux-rotate.png", "rotate")
        self.type_into(EDIT3, "20")
        self.type_into(EDIT4, "10")
        self.click(*BUTTON3)
        self.expect_picture("linux-shift.png", "shift")

    def ended(self):
        return self.script("""
            const ended = document.getElementById('ended');
            return !ended.hidden && document.getElementById('screen') === null;""")


def check(condition, message):
    if not condition:
        raise Failure(message)


DIALOG_TAIL = "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program."


def scenario_form1():
    """The page and Form1 as a user first sees them, then the three commands."""
    with Page("form1") as page:
        seconds = page.wait_form1()
        print("Form1 painted %.2f s after the page was opened" % seconds)
        check(page.driver.title == "Sailboat", "the page's title is %r" % page.driver.title)
        icons = page.script("return [...document.querySelectorAll('link[rel=icon]')].map(l => l.sizes.value)")
        check("32x32" in icons and "256x256" in icons, "the page's icons are %r" % icons)
        size = page.script("const r = document.getElementById('screen').getBoundingClientRect();"
                           "return [r.left, r.top, r.width, r.height]")
        check(size == [0, 0, 1341, 989], "the program's area is %r, expected Form1's client area" % size)
        canvas = page.script("const c = document.querySelector('#screen canvas');"
                             "return c ? [c.clientWidth, c.clientHeight] : null")
        check(canvas == [1341, 989], "the canvas is %r" % canvas)
        check(page.pixel(PAINT[0] + 400, PAINT[1] + 400) == page.background, "the paint area is not blank")
        for x, y in ((952 + 10, 192 + 25), (952 + 10, 448 + 24), (965 + 10, 704 + 25)):
            check(page.pixel(x, y) != page.background, "no button at %d,%d" % (x, y))
        about = page.script("return document.getElementById('about').textContent")
        check("Масштабировать" in about, "the text alternative is %r" % about)
        # Every caption reads at 4.5 : 1 or more, measured from the pixels.
        page.type_into(EDIT1, "12-34")
        page.type_into(EDIT2, "12-34")
        time.sleep(0.3)
        page.screenshot()
        check_captions(page, "light")
        page.scale_rotate_shift()
        # A browser window smaller than Form1 scrolls to all of it.
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 800, "height": 600, "deviceScaleFactor": 1, "mobile": False})
        time.sleep(0.5)
        extent = page.script("window.scrollTo(10000, 10000);"
                             "return [window.scrollX + window.innerWidth, window.scrollY + window.innerHeight]")
        check(extent[0] >= 1341 and extent[1] >= 989, "a small window scrolls only to %r" % extent)
        page.script("window.scrollTo(0, 0)")
        page.screenshot()
        check(page.pixel(PAINT[0], PAINT[1]) == "000000", "the frame is not at its place in a small window")


def open_dialog(page, text):
    page.type_into(EDIT2, text)
    page.click(*BUTTON2)
    message = '"%s" is an invalid integer.' % text
    page.wait_dialog("the dialog with its message", message)
    return message


def scale_then_ok(page):
    """A scale by 1, then a failed rotation whose dialog Enter answers with
    OK, leaving the picture as it was."""
    page.wait_form1()
    page.type_into(EDIT1, "1")
    page.click(*BUTTON1)
    page.expect_picture("linux-scale.png", "scale")
    open_dialog(page, "abc")
    page.keys(Keys.ENTER)
    page.wait("the dialog gone after Enter", lambda: page.difference("linux-scale.png", "after-ok") == 0
              if page.screenshot() else False, 15)


def scenario_dialog():
    """OK carries on with the picture unchanged; Cancel ends the program and
    the page says so, and nothing on it reacts any more."""
    with Page("dialog") as page:
        scale_then_ok(page)
        print("Enter is OK: the paint area is still the Linux build's")
        # The program goes on: a rotation still turns the boat.
        page.type_into(EDIT2, "30")
        page.click(*BUTTON2)
        page.expect_picture("linux-rotate.png", "rotate-after-ok")
        open_dialog(page, "xyz")
        page.keys(Keys.ESCAPE)
        page.wait("the page saying that the program has ended", page.ended, 15)
        text = page.script("return document.getElementById('ended-text').textContent")
        check(text == "The program has ended.", "the page says %r" % text)
        check(page.script("return document.activeElement.id") == "restart", "the restart button has no focus")
        check(page.script("return document.querySelectorAll('canvas').length") == 0, "a canvas is still there")
        errors = [e for e in page.console() if e["level"] == "SEVERE"]
        check(not errors, "the program's end left errors in the console: %r" % errors)
        print("Escape is Cancel: the program has ended, the page says so, and the console has no error")


def scenario_locale():
    """A German browser gives the comma rule, an English one the point rule."""
    for language, good, bad in (("de-DE", "1,0", "1.0"), ("en-US", "1.0", "1,0"), ("ru-RU", "1,0", "1.0")):
        with Page("locale-" + language, language=language) as page:
            page.wait_form1()
            check(page.script("return navigator.language") == language, "navigator.language is not " + language)
            # The page's own text alternative follows the browser's language.
            about = page.script("const p = document.getElementById('about'); return [p.lang, p.textContent]")
            expected = "ru" if language == "ru-RU" else "en"
            check(about[0] == expected and about[1].startswith("Программа" if expected == "ru" else "A program"),
                  "%s: the text alternative is %r" % (language, about))
            page.type_into(EDIT1, bad)
            page.click(*BUTTON1)
            page.wait_dialog(language + ": " + bad + " fails", '"%s" is an invalid float.' % bad)
            page.keys(Keys.ENTER)
            time.sleep(0.5)
            page.type_into(EDIT1, good)
            page.click(*BUTTON1)
            page.expect_picture("linux-scale.png", language + "-" + good)
            print("%s: %s scales and %s fails" % (language, good, bad))


MEASURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "screen.py")


def label_ink(page, left, top):
    """Label's box and ink in device pixels: (width, height, ink left, top, right, bottom)."""
    output = run("/usr/bin/python3", MEASURE, "box", page.last, str(left * page.scale), str(top * page.scale))
    return [int(value) for value in output.split()]


def scenario_ratio():
    """At device pixel ratios of 1.25, 1.5 and 2 the picture is the 100 %
    picture with each pixel made a square of the ratio rounded down, the
    captions are whole, and the text grows with the resolution."""
    heights = {}
    for ratio in (1, 1.25, 1.5, 2):
        with Page("ratio-%s" % ratio, ratio=ratio) as page:
            page.wait_form1()
            # The controls are fitted to the font once the window is shown.
            time.sleep(1)
            page.screenshot()
            check(page.script("return window.devicePixelRatio") == ratio, "the device pixel ratio is not %s" % ratio)
            width, height = page.script("const c = document.querySelector('#screen canvas'); return [c.width, c.height]")
            # Whole CSS pixels that are whole pixels of the program may add
            # a few pixels at a fractional ratio.
            check(1341 * page.scale <= width <= 1345 * page.scale and 989 * page.scale <= height <= 993 * page.scale,
                  "at %s the canvas has %d x %d device pixels" % (ratio, width, height))
            for name, left, top in (("Label1", 920, 104), ("Label2", 992, 352), ("Label3", 968, 608)):
                box_width, box_height, il, it, ir, ib = label_ink(page, left, top)
                check(il >= 0 and it > 0 and ir < box_width - 1 and ib < box_height - 1,
                      "at %s %s's caption is cut: %r" % (ratio, name, (box_width, box_height, il, it, ir, ib)))
                check(left * page.scale + box_width <= 1341 * page.scale, "at %s %s runs past the window" % (ratio, name))
                if name == "Label1":
                    heights[ratio] = (ib - it + 1) / page.scale
            page.scale_rotate_shift()
            print("ratio %s: scale %d, Label1's ink %.1f pixels tall" % (ratio, page.scale, heights[ratio]))
    for ratio in (1.25, 1.5):
        check(heights[ratio] > heights[1], "at %s the text is no taller than at 1: %r" % (ratio, heights))


def scenario_clipboard():
    """Ctrl+C in the dialog puts its whole text on the browser's clipboard;
    so does Cmd+C with a Mac's or an iPad's identity, which takes Qt's Mac
    paths."""
    for identity, modifier in (("desktop", Keys.CONTROL), ("ipad", Keys.COMMAND)):
        copy_dialog(identity, modifier)


def copy_dialog(identity, modifier):
    with Page("clipboard-" + identity) as page:
        if identity == "ipad":
            agent, platform = TOUCH_DEVICES["ipad"][:2]
            page.driver.execute_cdp_cmd("Emulation.setUserAgentOverride", {"userAgent": agent, "platform": platform})
            page.open(page.url)
        page.wait_form1()
        message = open_dialog(page, "abc")
        time.sleep(0.5)
        page.chord(modifier, "c")
        read = ("const done = arguments[arguments.length - 1];"
                "navigator.clipboard.readText().then(done, e => done('error: ' + e));")
        texts = []

        def copied():
            texts.append(page.driver.execute_async_script(read))
            return message in texts[-1]
        page.wait("the dialog's text on the clipboard", copied, 15)
        text = texts[-1]
        check("Sailboat" in text or "sailboat" in text, "no title in %r" % text)
        check(DIALOG_TAIL.strip().split("\n")[-1] in text, "no message in %r" % text)
        check("OK" in text and "Cancel" in text, "no buttons in %r" % text)
        print("%s: %s+C copied:\n%s" % (identity, "Cmd" if modifier == Keys.COMMAND else "Ctrl", text))


def scenario_live_region():
    """The live region reads the picture's description after every command;
    the dialog is an alert dialog, read as it opens."""
    with Page("live") as page:
        page.wait_form1()
        check(page.announcement() == "", "the live region speaks before any command: %r" % page.announcement())
        page.type_into(EDIT1, "1")
        page.click(*BUTTON1)
        page.wait("a description after the scale", lambda: page.announcement() != "")
        first = page.announcement()
        with open(os.path.join(REFERENCE, "description-scale")) as file:
            expected = file.read().strip()
        check(first == expected, "after the scale the region reads %r, the desktop %r" % (first, expected))
        region_lang = "return document.getElementById('announcement').lang"
        check(page.script(region_lang) == "ru", "the description is marked %r" % page.script(region_lang))
        page.type_into(EDIT2, "30")
        page.click(*BUTTON2)
        page.wait("a new description after the rotation", lambda: page.announcement() not in ("", first))
        # The picture's description is the paint area's too, as on the desktop.
        image = page.script("""const image = document.querySelector('#mirror [role=img]');
            return [image.getAttribute('aria-label'),
                    document.getElementById(image.getAttribute('aria-describedby')).textContent]""")
        check(image[1] == page.announcement(), "the picture is described as %r" % image)
        # The dialog is read as an alert dialog opens, and only so.
        message = open_dialog(page, "abc")
        dialog = page.dialog()
        check(dialog["description"] == message + DIALOG_TAIL and dialog["name"] == "sailboat"
              and dialog["modal"] == "true" and dialog["lang"] == "en", "the dialog is %r" % dialog)
        time.sleep(0.3)
        check(page.announcement() == "", "the region reads %r as well" % page.announcement())
        print("live region after the scale: " + first)
        print("dialog: %r" % dialog)


PACKAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "web_package.py")
ONE_FILE = os.environ.get("ONE_FILE", "")


def scale_once(page, name):
    page.type_into(EDIT1, "1")
    page.click(*BUTTON1)
    page.expect_picture("linux-scale.png", name)


def scenario_offline():
    """After one visit the page opens and works with the server gone: on a
    reload, in a new tab, and after the browser restarts."""
    profile = os.path.join(WORK, "offline-profile")
    with Page("offline", profile=profile) as page:
        page.wait_form1()
        names = page.offline_ready()
        build = page.build()
        check(len(names) == 1 and names[0].endswith(":" + build), "the caches are %r for build %s" % (names, build))
        url = page.url
        page.stop_server()
        page.open(url)
        page.wait_form1()
        scale_once(page, "offline-reload")
        page.driver.switch_to.new_window("tab")
        page.open(url)
        page.wait_form1()
        page.type_into(EDIT1, "1")
        page.click(*BUTTON1)
        page.expect_picture("linux-scale.png", "offline-tab")
        page.type_into(EDIT2, "30")
        page.click(*BUTTON2)
        page.expect_picture("linux-rotate.png", "offline-tab-rotate")
        print("offline: a reload and a new tab scale and rotate with the server stopped")
    with Page("offline-restarted", url=url, profile=profile) as page:
        page.wait_form1()
        scale_once(page, "offline-restart")
        check(page.build() == build, "after the restart the page is build %s, not %s" % (page.build(), build))
        print("offline: after the browser restarted too")


def copy_site(folder, paths):
    for path in paths:
        target = os.path.join(folder, path)
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(FOLDER, target)


def rebuild(folder):
    """A new build of the page: one of its files changed, the folder laid
    out again."""
    with open(os.path.join(folder, "licenses", "sailboat.txt"), "a") as file:
        file.write("\nA new build.\n")
    run("/usr/bin/python3", PACKAGE, folder, "sailboat")


def scenario_update():
    """Two copies under two paths of one host. A new build of one is taken
    at the next visit and replaces its set whole; the other keeps its own."""
    site = os.path.join(WORK, "update-site")
    math, physics = "courses/math/sailboat", "courses/physics/sailboat"
    copy_site(site, (math, physics))
    with Page("update", site=site, url=None) as page:
        root = page.url
        page.open(root + physics + "/")
        page.wait_form1()
        page.offline_ready()
        page.open(root + math + "/")
        page.wait_form1()
        names = page.offline_ready()
        first = page.build()
        check(len(names) == 2 and any(math in n for n in names) and any(physics in n for n in names),
              "two copies keep the caches %r" % names)
        rebuild(os.path.join(site, math))
        # The visit after the update still runs the build it had, whole,
        # and fetches the new one meanwhile.
        page.open(root + math + "/")
        page.wait_form1()
        check(page.build() == first and page.loaded_builds() == [first],
              "the old page loaded builds %r, its own is %s" % (page.loaded_builds(), first))
        page.wait("the note that a new version was downloaded", lambda: "new version" in page.script(
            "return document.getElementById('note').textContent"), 60)
        page.open(root + math + "/")
        page.wait_form1()
        second = page.build()
        check(second != first, "the next visit still runs build %s" % first)
        check(page.loaded_builds() == [second], "the new page loaded builds %r, its own is %s"
              % (page.loaded_builds(), second))
        note = page.script("return document.getElementById('note').textContent")
        check("updated" in note, "the page does not say that it updated: %r" % note)
        names = page.offline_ready()
        mine = [n for n in names if math in n]
        check(mine == [mine[0]] and mine[0].endswith(":" + second), "after the update the caches are %r" % names)
        check(any(physics in n for n in names), "the other copy's cache went: %r" % names)
        keys = page.driver.execute_async_script("""const done = arguments[arguments.length - 1];
            caches.open(arguments[0]).then(c => c.keys()).then(k => done(k.map(r => r.url)));""", mine[0])
        with open(os.path.join(site, math, "service-worker.js")) as file:
            listed = len(re.findall(r'^  \["', file.read(), re.M))
        check(len(keys) == listed, "the new set holds %d of %d files" % (len(keys), listed))
        stale = [k for k in keys if "build=" in k and "build=" + second not in k]
        check(not stale, "the new set holds files of another build: %r" % stale)
        gone = page.driver.execute_async_script("""const done = arguments[arguments.length - 1];
            fetch('sailboat.wasm?build=' + arguments[0]).then(r => done(r.status));""", first)
        check(gone == 410, "the old build's module is answered with %r" % gone)
        scale_once(page, "updated")
        print("update: build %s replaced %s whole; the other copy kept its own" % (second, first))


def scenario_install():
    """Chromium finds the page installable, from its manifest."""
    with Page("install") as page:
        page.wait_form1()
        page.offline_ready()
        errors = page.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        check(errors.get("installabilityErrors") == [], "installability errors: %r" % errors)
        manifest = page.driver.execute_cdp_cmd("Page.getAppManifest", {})
        check(manifest.get("errors") == [], "manifest errors: %r" % manifest.get("errors"))
        data = json.loads(manifest["data"])
        check(data["display"] == "standalone" and data["start_url"] == "./" and data["scope"] == "./",
              "the manifest says %r" % data)
        icons = {(icon["sizes"], icon.get("purpose", "any")) for icon in data["icons"]}
        check({("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")} <= icons, "icons %r" % icons)
        check(data["name"] == "Sailboat" and data["short_name"], "names %r" % data)
        body = page.script("return getComputedStyle(document.body).backgroundColor")
        check(data["background_color"].upper() == "#EFEFEF" and body == "rgb(239, 239, 239)",
              "the manifest's background %s, the page's %s" % (data["background_color"], body))
        print("installable, no errors; manifest icons %s" % sorted(icons))


def scenario_one_file():
    """The one-file page from a disk, with no server: Form1 and the three
    commands, pixel for pixel. The folder's page from a disk says how to
    serve it."""
    check(os.path.isfile(ONE_FILE), "no one-file page at %s" % ONE_FILE)
    with Page("one-file", url="file://" + ONE_FILE) as page:
        page.wait_form1()
        page.scale_rotate_shift()
        errors = [e for e in page.console() if e["level"] == "SEVERE"]
        check(not errors, "the console has errors: %r" % errors)
        print("one-file page, %d bytes, from file://: the commands match the Linux build" % os.path.getsize(ONE_FILE))
        page.open("file://" + os.path.join(FOLDER, "index.html"))
        page.wait("the folder's page explaining itself", page.ended, 30)
        text = page.script("return document.getElementById('ended-text').textContent")
        check("web server" in text and os.path.basename(ONE_FILE) in text, "from a disk the page says %r" % text)
        print("the folder's page from file:// says: " + text)


def scenario_no_webgl():
    """A browser without WebGL gets a message in its language that names
    what is missing, and nothing else runs."""
    for language, words in (("en-US", ("WebGL", "switched off")), ("ru-RU", ("WebGL", "отключён"))):
        with Page("no-webgl-" + language, language=language, switches=("--disable-webgl", "--disable-3d-apis")) as page:
            page.wait("the page saying what is missing", page.ended, 30)
            text = page.script("return document.getElementById('ended-text').textContent")
            lang = page.script("return document.getElementById('ended').lang")
            check(all(word in text for word in words) and lang == language[:2], "without WebGL: %r (%s)" % (text, lang))
            errors = [e for e in page.console() if e["level"] == "SEVERE"]
            check(not errors, "the console has errors: %r" % errors)
            print("without WebGL (%s): %s" % (language, text))


def scenario_progress():
    """On a slow network the page shows how much of the module arrived; a
    file that is missing is named, with the server's answer."""
    with Page("progress", url="about:blank") as page:
        server, url = browser.serve(FOLDER, page.folder, "server")
        page.server = server
        page.throttle(1_250_000, 40)
        page.open(url)
        seen = []

        def sample():
            state = page.script("""const p = document.getElementById('progress');
                return [p.hidden, p.value, p.max, document.getElementById('loading-text').textContent,
                        document.getElementById('loading').hidden];""")
            # Once the module is in, the bar turns indeterminate while it starts.
            if not state[0] and state[3].startswith("Downloading"):
                seen.append(state)
            return state[4]
        page.wait("the module loaded", sample, 90)
        total = os.path.getsize(os.path.join(FOLDER, "sailboat.wasm"))
        values = [value for _, value, _, _, _ in seen]
        check(len(set(values)) >= 3, "the bar moved through %r" % values)
        check(values == sorted(values) and all(maximum == total for _, _, maximum, _, _ in seen),
              "the bar %r against the module's %d bytes" % (seen, total))
        check(any(re.search(r"Downloading Sailboat: [0-9.]+ of [0-9.]+ MB", t) for _, _, _, t, _ in seen),
              "the text was %r" % sorted({t for *_, t, _ in seen}))
        print("progress: %d samples, e.g. %r" % (len(seen), seen[len(seen) // 2][3]))
    for missing in ("sailboat.wasm", "sailboat.js"):
        site = os.path.join(WORK, "missing-" + missing)
        copy_site(site, ("",))
        for name in (missing, missing + ".br", missing + ".gz"):
            os.remove(os.path.join(site, name))
        with Page("missing-" + missing, site=site) as page:
            page.wait("the page naming the missing file", page.ended, 60)
            text = page.script("return document.getElementById('ended-text').textContent")
            check(missing in text and "404" in text, "without %s the page says %r" % (missing, text))
            print("without %s: %s" % (missing, text))


def contrast(first, second):
    """The contrast of two colours given as RRGGBB, by the e2e tests' rule."""
    return screen.contrast(*(tuple(int(c[i:i + 2], 16) for i in (0, 2, 4)) for c in (first, second)))


def check_focus_frame(page, name, left, top, width, height):
    """The control at the rectangle has a frame of two pixels at 3 : 1 or
    more against the window outside it and the box inside it."""
    def framed():
        page.screenshot()
        middle = top + height // 2
        ring = [page.pixel(left, middle), page.pixel(left + 1, middle),
                page.pixel(left + width - 2, middle), page.pixel(left + width - 1, middle),
                page.pixel(left + width // 2, top + 1)]
        # Inside on the right, clear of a caption or a selected text.
        outside, inside = page.pixel(left - 1, middle), page.pixel(left + width - 3, middle)
        framed.seen = ring, outside, inside
        return len(set(ring)) == 1 and min(contrast(ring[0], outside), contrast(ring[0], inside)) >= 3
    try:
        page.wait("the focus frame on " + name, framed, 5)
    except Failure:
        raise Failure("the focus frame on %s: ring, outside and inside %r" % (name, framed.seen))
    ring, outside, inside = framed.seen
    print("focus frame on %s: #%s, %.2f : 1 against #%s outside and %.2f : 1 against #%s inside"
          % (name, ring[0], contrast(ring[0], outside), outside, contrast(ring[0], inside), inside))


def scenario_keyboard():
    """After the dialog, and after focus has been outside the page, the
    keyboard alone still works the form."""
    with Page("keyboard") as page:
        scale_then_ok(page)
        # Focus went back to Button2, which ran the command: Shift+Tab
        # selects Edit2's text, Tab comes back and Space presses the button.
        check_focus_frame(page, "Button2", 952, 448, 177, 48)
        page.chord(Keys.SHIFT, Keys.TAB)
        check_focus_frame(page, "Edit2", 992, 392, 99, 28)
        page.keys("30", Keys.TAB, Keys.SPACE)
        page.expect_picture("linux-rotate.png", "rotate-by-keys-after-dialog")
        # Focus leaves the page for the address bar's place and comes back.
        page.script("""const outside = document.createElement('button');
            outside.id = 'outside'; outside.textContent = 'outside';
            document.body.prepend(outside); outside.focus();""")
        check(page.script("return document.activeElement.id") == "outside", "focus did not leave the canvas")
        page.keys(Keys.TAB)
        check(page.focused() == ["INPUT", "Коэффициент масштабирования"],
              "Tab from outside reached %r" % page.focused())
        page.keys("xyz", Keys.TAB, Keys.SPACE)
        page.wait_dialog("the dialog for what was typed after focus came back", '"xyz" is an invalid float.')
        page.keys(Keys.ENTER)
        print("after the dialog and after focus came back, the keyboard alone worked the form")


def ax_tree(page):
    """Chromium's accessibility tree as a screen reader gets it: the role,
    name and description of every node it does not ignore, in order."""
    page.driver.execute_cdp_cmd("Accessibility.enable", {})
    nodes = page.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    rows = []
    for node in nodes:
        if node.get("ignored"):
            continue
        role = node.get("role", {}).get("value", "")
        name = node.get("name", {}).get("value", "")
        description = node.get("description", {}).get("value", "")
        rows.append((role, name, description))
    return rows


def controls_in(tree):
    return [row for row in tree if row[0] in ("textbox", "button", "image", "alertdialog", "Canvas")]


# Every control as a screen reader must find it: its role and its name,
# the same names as the desktop's over AT-SPI.
FORM1_TREE = [
    ("image", "Область рисования"),
    ("textbox", "Коэффициент масштабирования"),
    ("button", "Масштабировать"),
    ("textbox", "Угол поворота"),
    ("button", "Повернуть"),
    ("textbox", "Координаты смещения: вправо"),
    ("textbox", "Координаты смещения: вверх"),
    ("button", "Сдвинуть"),
]


def dom_action(page, name, action, value=None):
    """Does to the element of the given name what a screen reader does: it
    focuses it, sets its value or presses it, through the DOM alone."""
    done = page.script("""const [name, action, value] = arguments;
        const element = [...document.querySelectorAll('#mirror input, #mirror button, #mirror-dialog button')]
          .find(e => {
            const labelled = e.getAttribute('aria-labelledby');
            return (labelled ? document.getElementById(labelled).textContent
                             : e.getAttribute('aria-label') || e.textContent) === name; });
        if (element === undefined) return false;
        element.focus();
        if (action === 'set') {
          element.value = value;
          element.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertReplacementText'}));
        } else if (action === 'press') {
          element.click();
        }
        return true;""", name, action, value)
    check(done, "no element named %r" % name)
    time.sleep(0.1)


def scenario_tree():
    """The accessibility tree holds every control with its role and name and
    the picture's description, before a command, after it and with the
    dialog open; each is worked through the DOM alone, as a screen reader
    does, with its effect on the canvas pixel for pixel."""
    with Page("tree") as page:
        page.wait_form1()
        tree = controls_in(ax_tree(page))
        print("before a command:\n" + "\n".join("  %s | %s | %s" % row for row in tree))
        check([row[:2] for row in tree] == FORM1_TREE, "the tree's controls are %r" % tree)
        check(tree[0][2] == "Область рисования пуста.", "the blank picture is described as %r" % tree[0][2])
        with open(os.path.join(REFERENCE, "description-scale")) as file:
            described = file.read().strip()
        commands = [
            ([("Коэффициент масштабирования", "1")], "Масштабировать", "linux-scale.png"),
            ([("Угол поворота", "30")], "Повернуть", "linux-rotate.png"),
            ([("Координаты смещения: вправо", "20"), ("Координаты смещения: вверх", "10")], "Сдвинуть",
             "linux-shift.png"),
        ]
        for fields, button, picture in commands:
            for field, value in fields:
                dom_action(page, field, "focus")
                check(page.focused()[1] == field, "focus on %r went to %r" % (field, page.focused()))
                dom_action(page, field, "set", value)
            dom_action(page, button, "press")
            page.expect_picture(picture, "dom-" + button)
            if picture == "linux-scale.png":
                tree = controls_in(ax_tree(page))
                check(tree[0][2] == described, "after the scale the picture is described as %r, the desktop %r"
                      % (tree[0][2], described))
                print("after the scale:\n" + "\n".join("  %s | %s | %s" % row for row in tree))
        dom_action(page, "Угол поворота", "set", "abc")
        dom_action(page, "Повернуть", "press")
        message = '"abc" is an invalid integer.'
        page.wait_dialog("the dialog", message)
        tree = controls_in(ax_tree(page))
        print("with the dialog open:\n" + "\n".join("  %s | %s | %s" % row for row in tree))
        check([row[:2] for row in tree] == [("alertdialog", "sailboat"), ("button", "OK"), ("button", "Cancel")],
              "with the dialog open the tree's controls are %r" % tree)
        # The tree gives the text with its line breaks as spaces.
        check(tree[0][2] == " ".join((message + DIALOG_TAIL).split()), "the dialog is described as %r" % tree[0][2])
        check(page.focused() == ["BUTTON", "OK"], "the dialog opened with the focus on %r" % page.focused())
        dom_action(page, "OK", "press")
        page.wait("the dialog gone", lambda: page.dialog() is None, 10)
        tree = controls_in(ax_tree(page))
        check([row[:2] for row in tree] == FORM1_TREE, "after OK the tree's controls are %r" % tree)
        page.wait("the focus back on Button2", lambda: page.focused() == ["BUTTON", "Повернуть"], 5)
        page.expect_picture("linux-shift.png", "dom-after-ok")
        errors = [e for e in page.console() if e["level"] == "SEVERE"]
        check(not errors, "the console has errors: %r" % errors)
        print("every control worked through the DOM alone")


def axe(page):
    """axe-core's violations on the page as it stands."""
    tools = os.environ.get("SAILBOAT_NPM_TOOLS", "")
    source = os.path.join(tools, "node_modules", "axe-core", "axe.min.js")
    if not tools or not os.path.isfile(source):
        raise Failure("axe-core is not at %r: test.sh sets SAILBOAT_NPM_TOOLS to scripts/npm-tools.sh's folder"
                      % source)
    with open(source) as file:
        page.script(file.read())
    result = page.driver.execute_async_script("""const done = arguments[arguments.length - 1];
        axe.run(document, {resultTypes: ['violations']}).then(
          r => done({violations: r.violations.map(v => [v.id, v.impact, v.nodes.map(n => n.target.join(' '))]),
                     passes: r.passes.length, version: axe.version}),
          e => done({error: String(e)}));""")
    check("error" not in result, "axe-core failed: %r" % result.get("error"))
    return result


def scenario_axe():
    """axe-core finds no violation on the page, with Form1 and with the
    dialog open."""
    with Page("axe") as page:
        page.wait_form1()
        for state in ("Form1", "the dialog open"):
            if state == "the dialog open":
                open_dialog(page, "abc")
            result = axe(page)
            print("axe-core %s with %s: %d rules passed, violations %r"
                  % (result["version"], state, result["passes"], result["violations"]))
            check(not result["violations"], "axe-core with %s: %r" % (state, result["violations"]))


def scenario_zoom():
    """A new device pixel ratio after load, from a zoom or a move to another
    screen: the page says what to do and the program goes on with its
    figure. A zoom out before load shrinks the form with the zoom."""
    with Page("zoom") as page:
        page.wait_form1()
        page.type_into(EDIT1, "1")
        page.click(*BUTTON1)
        page.expect_picture("linux-scale.png", "scale")
        described = page.announcement()
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 1400, "height": 1000, "deviceScaleFactor": 2, "mobile": False})
        # Chromium's emulation changes the ratio without the resize that a
        # zoom brings; the test sends it.
        page.script("window.dispatchEvent(new Event('resize'))")
        note = "return document.getElementById('note').hidden ? '' : document.getElementById('note').textContent"
        page.wait("the note on the new resolution", lambda: "resolution has changed" in page.script(note), 10)
        print("after a change to 2: " + page.script(note))
        image = "return document.getElementById(document.querySelector('#mirror [role=img]')" \
                ".getAttribute('aria-describedby')).textContent"
        check(page.script(image) == described, "the figure was lost: %r" % page.script(image))
        # The layout in CSS pixels is as it was; the program still turns the boat.
        dom_action(page, "Угол поворота", "set", "30")
        dom_action(page, "Повернуть", "press")
        page.wait("a rotation after the change", lambda: page.announcement() not in ("", described), 10)
    with Page("zoom-out", ratio=0.5) as page:
        wait_started(page)
        size = page.script("const c = document.querySelector('#screen canvas');"
                           "return [c.clientWidth, c.clientHeight, c.width, c.height]")
        check(size[:2] == [1341, 989] and abs(size[2] - 670.5) <= 1 and abs(size[3] - 494.5) <= 1,
              "at a ratio of 0.5 the canvas is %r" % size)
        dom_action(page, "Коэффициент масштабирования", "set", "1")
        dom_action(page, "Масштабировать", "press")
        with open(os.path.join(REFERENCE, "description-scale")) as file:
            expected = file.read().strip()
        page.wait("the scale at a ratio of 0.5", lambda: page.announcement() == expected, 10)
        print("at a ratio of 0.5 the form is %d x %d device pixels and scales the boat" % tuple(size[2:]))


# Form1's captioned controls: name, left, top, width, height.
CAPTIONED = [("Label1", 920, 104, 230, 21), ("Label2", 992, 352, 104, 21), ("Label3", 968, 608, 164, 21),
             ("Edit1", 992, 144, 88, 28), ("Edit2", 992, 392, 99, 28), ("Button1", 952, 192, 173, 50),
             ("Button2", 952, 448, 177, 48), ("Button3", 965, 704, 164, 50)]


def check_captions(page, what):
    """Every caption, the edit boxes' text included, reads at 4.5 : 1 or
    more against its background, measured from the last screenshot."""
    for name, left, top, width, height in CAPTIONED:
        background, ratio = run("/usr/bin/python3", MEASURE, "contrast", page.last, str(left + 3), str(top + 3),
                                str(width - 6), str(height - 6)).split()
        print("%s: %s text on %s reads at %s : 1" % (what, name, background, ratio))
        check(float(ratio) >= 4.5, "%s: %s reads at %s : 1" % (what, name, ratio))


def scenario_dark():
    """A browser that prefers a dark scheme gets the Linux build's dark
    palette, every text at 4.5 : 1 or more, and the boat as in the light."""
    with Page("dark") as page:
        page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        page.open(page.url)
        page.wait_form1()
        check(page.background == "222020", "the window's background is #%s, not the dark palette's" % page.background)
        colours = page.script("""return [document.body, document.getElementById('note')].map(
            e => [getComputedStyle(e).backgroundColor, getComputedStyle(e).color])""")
        check(colours == [["rgb(34, 32, 32)", "rgb(255, 255, 255)"]] * 2,
              "the page and its note are %r" % colours)
        # The focus frame stands out from the dark window.
        page.keys(Keys.TAB)
        check_focus_frame(page, "Button1", 952, 192, 173, 50)
        page.type_into(EDIT1, "12-34")
        page.type_into(EDIT2, "12-34")
        check_focus_frame(page, "Edit2", 992, 392, 99, 28)
        time.sleep(0.3)
        page.screenshot()
        check_captions(page, "dark")
        page.type_into(EDIT1, "1")
        page.click(*BUTTON1)
        page.expect_picture("linux-scale.png", "scale-dark")


def scenario_forced_colors():
    """A browser that forces its colours, as under Windows high contrast,
    gives the program its system colours: the window in Canvas, the captions
    in the caption colours, every text at 4.5 : 1 or more, the boat as ever."""
    for scheme in ("light", "dark"):
        forced_colors(scheme)


def forced_colors(scheme):
    with Page("forced-colors-" + scheme) as page:
        page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "forced-colors", "value": "active"},
                         {"name": "prefers-color-scheme", "value": scheme}]})
        page.open(page.url)
        # The labels may take the window's own colour here.
        wait_started(page)
        system = page.script("""const probe = document.createElement('span'); document.body.append(probe);
            const colours = {};
            for (const name of ['Canvas', 'ActiveCaption', 'InactiveCaption']) {
              probe.style.color = name;
              colours[name] = getComputedStyle(probe).color.match(/[0-9]+/g).slice(0, 3)
                .map(n => Number(n).toString(16).padStart(2, '0')).join('').toUpperCase();
            }
            probe.remove();
            return colours;""")
        print("forced colours, %s: the browser's system colours %r" % (scheme, system))
        check(page.background == system["Canvas"], "the window is #%s, not Canvas #%s" % (page.background,
                                                                                       system["Canvas"]))
        page.type_into(EDIT1, "12-34")
        page.type_into(EDIT2, "12-34")
        time.sleep(0.3)
        page.screenshot()
        check(page.pixel(*LABEL1_INK_FREE) == system["ActiveCaption"], "Label1 is #%s" % page.pixel(*LABEL1_INK_FREE))
        check_captions(page, "forced colours, " + scheme)
        page.type_into(EDIT1, "1")
        page.click(*BUTTON1)
        if scheme == "light":
            page.expect_picture("linux-scale.png", "scale-forced-colors-" + scheme)
        else:
            # On a black window the boat's black outlines and frame cannot be
            # told from the background, so only the command is checked.
            with open(os.path.join(REFERENCE, "description-scale")) as file:
                expected = file.read().strip()
            page.wait("the scale", lambda: page.announcement() == expected, 15)


def scroll_position(page):
    return page.script("return [window.scrollX, window.scrollY]")


def metrics(page, width, height, mobile=False):
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})


def expect_whole_picture(page, reference_name, name, width, height, mobile=False):
    """Checks the paint area in a window that shows all of it, then goes
    back to the small one at its old scroll position."""
    at = scroll_position(page)
    metrics(page, 1400, 1000)
    page.script("window.scrollTo(0, 0)")
    page.expect_picture(reference_name, name)
    metrics(page, width, height, mobile)
    page.script("window.scrollTo(arguments[0], arguments[1])", *at)


def wait_started(page):
    """Waits until the program has started, for windows too small for the
    label that wait_form1 reads; the top left of the paint area is blank."""
    page.wait("the program started", lambda: page.script(
        "return document.getElementById('loading').hidden && document.querySelector('#screen canvas') !== null"))
    time.sleep(1)
    page.screenshot()
    page.background = page.pixel(20, 20)


def scenario_wheel():
    """On a 1366 x 768 laptop's page area the wheel over the form scrolls the
    page to its lower part, and the form works there."""
    with Page("wheel") as page:
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 1366, "height": 635, "deviceScaleFactor": 1, "mobile": False})
        page.wait_form1()
        page.type_into(EDIT1, "1")
        page.click(*BUTTON1)
        page.type_into(EDIT2, "30")
        page.click(*BUTTON2)
        expect_whole_picture(page, "linux-rotate.png", "rotate", 1366, 635)
        for x, y in ((PAINT[0] + 400, PAINT[1] + 300), (EDIT2[0], EDIT2[1])):
            page.script("window.scrollTo(0, 0)")
            page.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": "mouseWheel", "x": x, "y": y, "deltaX": 0, "deltaY": 400})
            page.wait("the page scrolled by the wheel over %d,%d" % (x, y),
                      lambda: scroll_position(page)[1] > 0, 10)
        page.script("window.scrollTo(0, 10000)")
        dy = scroll_position(page)[1]
        check(dy >= 989 - 635, "the page scrolls only to %r" % dy)
        page.click(EDIT3[0], EDIT3[1] - dy)
        page.chord(Keys.CONTROL, "a")
        page.keys("20")
        page.click(EDIT4[0], EDIT4[1] - dy)
        page.chord(Keys.CONTROL, "a")
        page.keys("10")
        page.click(BUTTON3[0], BUTTON3[1] - dy)
        expect_whole_picture(page, "linux-shift.png", "shift-below-the-fold", 1366, 635)
        print("the wheel scrolled the page by %d pixels; the shift below the fold worked" % dy)


# Touch screens as the page meets them: the identity each browser presents
# (its user agent and platform), its window in CSS pixels, and whether it
# lays the page out as a phone's or a tablet's browser does. An iPad's
# browser presents itself as a Mac's.
TOUCH_DEVICES = {
    "phone": ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
              "Chrome/120.0.0.0 Mobile Safari/537.36", "Linux armv8l", 390, 844, True),
    "ipad": ("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
             "Version/17.4 Safari/605.1.15", "MacIntel", 1024, 1366, True),
    "chromebook": ("Mozilla/5.0 (X11; CrOS x86_64 15633.69.0) AppleWebKit/537.36 (KHTML, like Gecko) "
                   "Chrome/120.0.0.0 Safari/537.36", "Linux x86_64", 1366, 700, False),
}


def scenario_touch(device):
    """On a touch screen a drag over the form scrolls the page, a tap on an
    edit box focuses an input that raises the on-screen keyboard and takes
    its text, and taps work the controls."""
    agent, platform, width, height, mobile = TOUCH_DEVICES[device]
    with Page("touch-" + device) as page:
        metrics(page, width, height, mobile)
        page.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        page.driver.execute_cdp_cmd("Emulation.setUserAgentOverride", {"userAgent": agent, "platform": platform})
        page.open(page.url)
        wait_started(page)
        touch = page.driver.execute_cdp_cmd

        def drag(x, y, dx, dy):
            touch("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
            for step in range(1, 21):
                touch("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": [
                    {"x": x + dx * step / 20, "y": y + dy * step / 20}]})
                time.sleep(0.016)
            touch("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            time.sleep(0.2)

        # A browser that lays the page out as a phone's widens the layout to
        # the page and pans the part of it on the screen: the visual viewport.
        def view():
            return page.script("return [visualViewport.pageLeft, visualViewport.pageTop, visualViewport.scale,"
                               " visualViewport.width, visualViewport.height]")
        _, _, _, seen_width, seen_height = view()
        if seen_width < EDIT1[0] + 60:
            # Sideways until the form's column is in view, along one axis as
            # a thumb does, since the browser locks a drag to its direction.
            for _ in range(6):
                if view()[0] + seen_width >= EDIT1[0] + 60:
                    break
                drag(seen_width - 40, seen_height / 2, -300, 0)
                time.sleep(0.3)
            page.wait("drags scrolling the page to the form's column",
                      lambda: view()[0] + seen_width >= EDIT1[0] + 60, 10)
        else:
            # A drag's scroll may still be running on a loaded machine.
            drag(seen_width / 2, seen_height - 100, 0, -300)
            page.wait("a drag up scrolling the page", lambda: view()[1] > 0, 10)
            drag(seen_width / 2, 100, 0, 300)
            page.wait("a drag down scrolling the page back", lambda: view()[1] == 0, 10)
        # The taps go where the page has come to rest.
        settled = [view()]

        def resting():
            time.sleep(0.3)
            now = view()
            same = now == settled[0]
            settled[0] = now
            return same
        page.wait("the page at rest after the drags", resting, 10)
        dx, dy, zoom = view()[:3]
        check(abs(zoom - 1) < 1e-6, "the drags zoomed the page to %r" % zoom)
        print("%s: drags over the canvas scrolled the page to %d,%d" % (device, dx, dy))

        def tap(point):
            at = {"x": (point[0] - dx) * zoom, "y": (point[1] - dy) * zoom}
            touch("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [at]})
            time.sleep(0.05)
            touch("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            time.sleep(0.3)

        tap(EDIT1)
        check(page.focused() == ["INPUT", "Коэффициент масштабирования"],
              "after a tap on Edit1 the focus is on %r" % page.focused())
        # What an on-screen keyboard or an input method hands the page.
        touch("Input.insertText", {"text": "1"})
        tap(BUTTON1)
        check(page.focused() == ["BUTTON", "Масштабировать"],
              "after a tap on Button1 the focus is on %r" % page.focused())
        # Text replaced whole, as a paste over a selection or a word an
        # input method has finished, reaches the edit box too.
        tap(EDIT2)
        check(page.focused() == ["INPUT", "Угол поворота"], "after a tap on Edit2 the focus is on %r" % page.focused())
        page.script("const input = document.activeElement; input.value = '30';"
                    "input.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste', data: '30'}));")
        tap(BUTTON2)
        expect_whole_picture(page, "linux-rotate.png", "rotate-by-taps", width, height, mobile)
        errors = [e for e in page.console() if e["level"] in ("SEVERE", "WARNING") and "touch" in e["message"]]
        check(not errors, "the console reports %r" % errors)
        print("%s: taps and the form's HTML text boxes scaled and turned the boat" % device)


SCENARIOS = {
    "form1": scenario_form1,
    "dialog": scenario_dialog,
    "locale": scenario_locale,
    "ratio": scenario_ratio,
    "clipboard": scenario_clipboard,
    "live": scenario_live_region,
    "offline": scenario_offline,
    "update": scenario_update,
    "install": scenario_install,
    "one-file": scenario_one_file,
    "progress": scenario_progress,
    "no-webgl": scenario_no_webgl,
    "keyboard": scenario_keyboard,
    "tree": scenario_tree,
    "axe": scenario_axe,
    "zoom": scenario_zoom,
    "dark": scenario_dark,
    "forced-colors": scenario_forced_colors,
    "wheel": scenario_wheel,
    "touch-phone": lambda: scenario_touch("phone"),
    "touch-ipad": lambda: scenario_touch("ipad"),
    "touch-chromebook": lambda: scenario_touch("chromebook"),
}


def main():
    try:
        SCENARIOS[sys.argv[1]]()
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
