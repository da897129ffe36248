"""One driver interface over the three engines that students meet, so that
every page scenario runs in each the same way: Debian's Chromium through
chromium-driver and the DevTools protocol, Firefox ESR through puppeteer-core
over WebDriver BiDi (firefox.js), and WebKitGTK's MiniBrowser, Safari's
engine, through WebKitWebDriver. Firefox and WebKit get a window on an X
server of their own; every browser has a profile and a home of its own.

Every driver offers:
    open(url)                      eval(expression) -> value (promises awaited)
    click(x, y)  tap(x, y)  (CSS pixels)   type(text)   key(name)   chord(modifier, key)
    screenshot(path)  (the viewport, in device pixels)
    viewport(width, height, ratio) (False where the engine cannot)
    zoom(ratio) -> the ratio taken (the browser's zoom of a 1400 x 1000 window)
    clipboard() -> text            console() -> [{level, text}]
    controls() -> [(role, name, description)] (a browser started accessible)
    larger_text() (a browser started with text_zoom)
    close()
and ratio, the device pixel ratio its screenshots have. A browser started
with scripts=False runs no script of a page, as a user's setting turns
them off; eval still answers, from the driver's side. One started with a
quota gives each site that many bytes of storage. A browser started in the
folder of one that has been closed has its profile, and with it what the
sites stored. One started accessible gives its accessibility tree as a
screen reader gets it: Chromium through its protocol, Firefox and WebKit
over AT-SPI, on a D-Bus session of the browser's own; controls() names
every control of the page in it, in order, each role as Chromium names
it."""

import glob
import json
import math
import os
import socket
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from atspi import AccessibilityBus, atspi_controls  # noqa: E402
from waiting import Failure, wait  # noqa: E402

ENGINES = ("chromium", "firefox", "webkit")

# The console of an engine whose driver does not give it: what the page
# reports from the moment this runs.
WATCH = """(() => { if (window.sailboatConsole) return true; window.sailboatConsole = [];
    for (const level of ['error', 'warn']) {
      const original = console[level].bind(console);
      console[level] = (...rest) => { window.sailboatConsole.push({level, text: rest.join(' ')}); original(...rest); };
    }
    window.addEventListener('error', e => e.defaultPrevented || window.sailboatConsole.push(
      {level: 'error', text: String(e.message)}));
    window.addEventListener('unhandledrejection', e => e.defaultPrevented || window.sailboatConsole.push(
      {level: 'error', text: String(e.reason)}));
    return true; })()"""


class Skip(Exception):
    """The scenario cannot run in this engine; the reason says why."""


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def own_port(start, tries=5):
    """Starts a server that takes its port on the command line: start(port)
    gives its process. A port found free may be taken by another test before
    the server binds it, so the server counts as started only once it is the
    one listening there; else it is tried again on another port."""
    def listens(process, port):
        return "pid=%d," % process.pid in subprocess.run(["ss", "-Hltnp", "sport = :%d" % port],
                                                         capture_output=True, text=True).stdout
    for _ in range(tries):
        port = free_port()
        process = start(port)
        # Listening on its port, or ended because another took it.
        try:
            wait("a server on port %d" % port, lambda: process.poll() is not None or listens(process, port))
        except Failure:
            process.kill()
            raise
        if process.poll() is None:
            return process, port
        process.wait()
    raise Failure("no server of the test's own came up on a free port in %d tries" % tries)


class XServer:
    """An X server of the test's own, for the engines that need a window."""

    def __init__(self, folder):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, "xvfb.log"), "w"))
        os.close(write)
        with os.fdopen(read) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise Failure("Xvfb did not start")
        self.display = ":" + display

    def close(self):
        self.process.terminate()
        self.process.wait()


def private_locale(folder, language):
    """The language's locale, compiled into the test's own folder: a
    machine may have none but C generated, and WebKit takes the page's
    language from the locale. Returns the folder for LOCPATH."""
    locales = os.path.join(folder, "locales")
    name = language.replace("-", "_")
    if not os.path.isdir(os.path.join(locales, name + ".UTF-8")):
        os.makedirs(locales, exist_ok=True)
        subprocess.run(["localedef", "-i", name, "-f", "UTF-8", os.path.join(locales, name + ".UTF-8")],
                       check=True, capture_output=True)
    return locales


def private_environment(folder, display, language):
    """A home, runtime folder and locale of the test's own."""
    home, runtime = os.path.join(folder, "home"), os.path.join(folder, "run")
    os.makedirs(home, exist_ok=True)
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    locale = language.replace("-", "_") + ".UTF-8"
    environment = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                       LANG=locale, LC_ALL=locale, LANGUAGE=language.replace("-", "_"),
                       LOCPATH=private_locale(folder, language))
    if display:
        environment["DISPLAY"] = display
    environment.pop("DBUS_SESSION_BUS_ADDRESS", None)
    return environment


def xclip(display):
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
                            env=dict(os.environ, DISPLAY=display), timeout=10)
    return result.stdout


def xclip_put(display, text):
    """Puts text on the clipboard of the test's X server, as another program
    copies it; xclip keeps it there until something else is copied. Returns
    once the clipboard holds it: xclip takes the selection in a process of
    its own, after it has returned."""
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text.encode(), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, env=dict(os.environ, DISPLAY=display), timeout=10, check=True)
    # Read back as bytes: a text read would take CR LF for a line break.
    wait("the clipboard holding %r" % text, lambda: subprocess.run(
        ["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=10,
        env=dict(os.environ, DISPLAY=display)).stdout == text.encode())


def zoomed_view(driver, zoom):
    """Waits until the page's view is the 1400 x 1000 window's at zoom, in
    CSS pixels, as an engine rounds it."""
    size = [1400 / zoom, 1000 / zoom]
    wait("the view at a zoom of %.3f" % zoom, lambda: all(
        abs(got - want) <= 1 for got, want in zip(driver.eval("[innerWidth, innerHeight]"), size)))


def zoom_by_ratio(driver, ratio):
    """A zoom as a browser's shows to the page: a view of the window's
    size in CSS pixels divided by the ratio, at that device pixel ratio."""
    driver.viewport(round(1400 / ratio), round(1000 / ratio), ratio)
    zoomed_view(driver, ratio)
    return ratio


class SeleniumInput:
    """The keyboard of a browser that a Selenium driver in self.driver
    drives."""

    def _chains(self):
        from selenium.webdriver.common.action_chains import ActionChains
        return ActionChains(self.driver)

    def type(self, text):
        self._chains().send_keys(text).perform()

    def key(self, name):
        from selenium.webdriver.common.keys import Keys
        self._chains().send_keys({"Enter": Keys.ENTER, "Escape": Keys.ESCAPE, "Tab": Keys.TAB, "Space": Keys.SPACE,
                                  "Backspace": Keys.BACKSPACE, "PageDown": Keys.PAGE_DOWN,
                                  "ArrowRight": Keys.ARROW_RIGHT}[name]).perform()

    def chord(self, modifier, key):
        from selenium.webdriver.common.keys import Keys
        down = {"Control": Keys.CONTROL, "Shift": Keys.SHIFT, "Meta": Keys.META}[modifier]
        key = {"Tab": Keys.TAB}.get(key, key)
        self._chains().key_down(down).send_keys(key).key_up(down).perform()

    def screenshot(self, path):
        self.driver.save_screenshot(path)


class Chromium(SeleniumInput):
    name = "chromium"

    def __init__(self, folder, language="en-US", switches=(), media=None, *, scripts=True, quota=None,
                 accessible=False, text_zoom=False):
        self.folder, self.ratio, self.quota = folder, 1, quota
        self.driver = browser.chromium(os.path.join(folder, "profile"), language,
                                       os.path.join(folder, "chromedriver.log"), switches)
        self.viewport(1400, 1000, 1)
        if not scripts:
            self.cdp("Emulation.setScriptExecutionDisabled", {"value": True})
        if media:
            self.cdp("Emulation.setEmulatedMedia", {"features": [{"name": k, "value": v} for k, v in media.items()]})

    def open(self, url):
        if url.startswith("http"):
            origin = "/".join(url.split("/")[:3])
            self.driver.execute_cdp_cmd("Browser.grantPermissions", {
                "origin": origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
            if self.quota is not None:
                self.cdp("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": self.quota})
        self.driver.get(url)

    def start(self, url):
        """Opens url without waiting for the page's load event."""
        self.driver.execute_cdp_cmd("Page.navigate", {"url": url})

    def eval(self, expression):
        return self.driver.execute_script("return (" + expression + ")")

    def cdp(self, command, parameters=None):
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                  "buttons": 1 if kind == "mousePressed" else 0, "clickCount": 1})

    def tap(self, x, y):
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.cdp("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def type(self, text):
        # Characters that a key cannot give arrive as the text of an input
        # method.
        if any(ord(c) > 0xFFFF or c == "\0" for c in text):
            self.cdp("Input.insertText", {"text": text})
        else:
            super().type(text)


    def viewport(self, width, height, ratio, mobile=False):
        self.ratio = ratio
        self.cdp("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                        "deviceScaleFactor": ratio, "mobile": mobile})
        return True

    def zoom(self, ratio):
        return zoom_by_ratio(self, ratio)

    def pinch(self, scale):
        self.cdp("Emulation.setPageScaleFactor", {"pageScaleFactor": scale})

    def larger_text(self):
        self.cdp("Page.setFontSizes", {"fontSizes": {"standard": 24}})

    def controls(self):
        found = []
        for node in self.cdp("Accessibility.getFullAXTree")["nodes"]:
            role = {"img": "image"}.get(node.get("role", {}).get("value"), node.get("role", {}).get("value"))
            if not node.get("ignored") and role in ("textbox", "button", "image", "alertdialog"):
                found.append((role, node.get("name", {}).get("value", ""),
                              node.get("description", {}).get("value", "")))
        return found

    def clipboard(self):
        return self.driver.execute_async_script(
            "const done = arguments[0]; navigator.clipboard.readText().then(done, e => done('error: ' + e))")

    def console(self):
        levels = {"SEVERE": "error", "WARNING": "warn"}
        return [{"level": levels.get(e["level"], e["level"].lower()), "text": e["message"]}
                for e in self.driver.get_log("browser")]

    def close(self):
        self.driver.quit()


class Firefox:
    name = "firefox"

    # Firefox's own settings for what a system would give it.
    MEDIA = {("prefers-color-scheme", "dark"): {"layout.css.prefers-color-scheme.content-override": 0},
             ("forced-colors", "active"): {"browser.display.document_color_use": 2}}

    def __init__(self, folder, language="en-US", media=None, prefs=None, *, scripts=True, quota=None,
                 accessible=False, text_zoom=False):
        if text_zoom:
            raise Skip("Firefox takes a text size only from its settings page, which its driver may not open")
        tools = os.environ.get("SAILBOAT_NPM_TOOLS", "")
        if not os.path.isdir(os.path.join(tools, "node_modules", "puppeteer-core")):
            raise Failure("puppeteer-core is not in %r: configure the tree with -DSAILBOAT_NPM_TOOLS, as test.sh does" % tools)
        prefs = dict(prefs or {})
        for feature in (media or {}).items():
            if feature not in self.MEDIA:
                raise Skip("Firefox is given no %s: %s from outside" % feature)
            prefs.update(self.MEDIA[feature])
        if not scripts:
            prefs["javascript.enabled"] = False
        # Firefox keeps a preference in its profile: a later browser in the
        # same folder is given the default limit again, unless told otherwise.
        limit = "dom.quotaManager.temporaryStorage.fixedLimit"
        if quota is not None:
            prefs[limit] = max(1, quota // 1024)
        prefs.setdefault(limit, -1)
        self.folder = folder
        self.x = XServer(folder)
        self.ratio = 1
        environment = dict(private_environment(folder, self.x.display, language),
                           NODE_PATH=os.path.join(tools, "node_modules"))
        self.bus = AccessibilityBus(folder, environment) if accessible else None
        environment.update(self.bus.environment() if self.bus else {})
        self.process = subprocess.Popen(
            ["node", os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox.js"),
             os.path.join(folder, "profile"), language, json.dumps(prefs)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=open(os.path.join(folder, "firefox.log"), "w"),
            text=True, env=environment)
        self.ask(op="viewport", width=1400, height=1000, ratio=1)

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

    def open(self, url):
        self.ask(op="goto", url=url)

    def start(self, url):
        self.ask(op="start", url=url)

    def eval(self, expression):
        return self.ask(op="eval", code="(async () => (" + expression + "))()")

    def click(self, x, y):
        self.ask(op="click", x=x, y=y)

    def tap(self, x, y):
        self.ask(op="tap", x=x, y=y)

    def type(self, text):
        self.ask(op="type", text=text)

    def key(self, name):
        self.ask(op="key", key={"Space": " "}.get(name, name))

    def chord(self, modifier, key):
        self.ask(op="chord", modifier=modifier, key=key if len(key) > 1 else "Key" + key.upper())

    def screenshot(self, path):
        self.ask(op="screenshot", path=path)

    def viewport(self, width, height, ratio, mobile=False):
        self.ratio = ratio
        self.ask(op="viewport", width=width, height=height, ratio=ratio)
        return True

    def zoom(self, ratio):
        return zoom_by_ratio(self, ratio)

    def clipboard(self):
        return xclip(self.x.display)

    def put_on_clipboard(self, text):
        xclip_put(self.x.display, text)

    def console(self):
        return self.ask(op="console")

    def controls(self):
        return atspi_controls(self.eval("document.title"))

    def close(self):
        try:
            self.process.stdin.close()
            self.process.wait(20)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
        self.x.close()
        if self.bus:
            self.bus.close()


def minibrowser():
    binaries = glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser")
    if not binaries:
        raise Failure("no MiniBrowser: webkit2gtk-driver is missing")
    return binaries[0]


class PlainWebKit:
    """WebKit as a user starts it, with no driver: a session under the
    driver keeps no HTTP cache, so what the cache changes shows only here.
    Nothing can be asked of the page; what it did is read from its server."""

    def __init__(self, folder, url, language="en-US"):
        self.x = XServer(folder)
        try:
            self.process = subprocess.Popen([minibrowser(), url], stdout=subprocess.DEVNULL,
                                            stderr=open(os.path.join(folder, "minibrowser.log"), "w"),
                                            env=private_environment(folder, self.x.display, language))
        except BaseException:
            self.x.close()
            raise

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.x.close()


class WebKit(SeleniumInput):
    name = "webkit"
    # MiniBrowser's zoom keys step by 1.2, from 3 steps out to 6 in. Its
    # zoom leaves devicePixelRatio at 1: only the view's size in CSS pixels
    # tells the page.
    ZOOM_STEP, ZOOM_STEPS = 1.2, range(-3, 7)

    # MiniBrowser's own switches for what a system would give it.
    MEDIA = {("prefers-color-scheme", "dark"): "--dark-mode"}

    def __init__(self, folder, language="en-US", media=None, *, scripts=True, quota=None, accessible=False,
                 text_zoom=False):
        from selenium import webdriver
        if quota is not None:
            raise Skip("WebKitGTK's browser is given no storage quota from outside")
        switches = []
        for feature in (media or {}).items():
            if feature not in self.MEDIA:
                raise Skip("WebKitGTK's browser is given no %s: %s from outside" % feature)
            switches.append(self.MEDIA[feature])
        if not scripts:
            switches.append("--enable-javascript=false")
        if text_zoom:
            switches.append("--zoom-text-only=true")
        binary = minibrowser()
        self.folder = folder
        self.x = XServer(folder)
        self.ratio, self.zoom_steps = 1, 0
        environment = private_environment(folder, self.x.display, language)
        self.bus = AccessibilityBus(folder, environment) if accessible else None
        environment.update(self.bus.environment() if self.bus else {})
        self.log = os.path.join(folder, "webkitwebdriver.log")
        self.service, port = own_port(lambda port: subprocess.Popen(
            ["WebKitWebDriver", "--port=%d" % port], env=environment, stdout=subprocess.DEVNULL,
            stderr=open(self.log, "w")))
        options = webdriver.WebKitGTKOptions()
        options.binary_location = binary
        options.add_argument("--automation")
        for switch in switches:
            options.add_argument(switch)

        def session():
            try:
                return webdriver.Remote("http://127.0.0.1:%d" % port, options=options)
            except Exception:  # the driver does not take sessions yet
                return None
        self.driver = wait("a session of WebKitWebDriver", session)
        self.viewport(1400, 1000, 1)

    def open(self, url):
        self.driver.get(url)
        self.eval(WATCH)

    def start(self, url):
        """Opens url without waiting for the page's load event: its driver
        has no such navigation, so the page's own script goes there. Until
        the old page has gone, a question to it fails."""
        from selenium.common.exceptions import WebDriverException
        self.driver.execute_script("location.href = arguments[0]", url)

        def arrived():
            try:
                return self.eval("location.href === %s && document.readyState !== 'loading'" % json.dumps(url))
            except WebDriverException:
                return False
        wait("the page at " + url, arrived)
        self.eval(WATCH)

    def eval(self, expression):
        from selenium.common.exceptions import WebDriverException
        try:
            return self.driver.execute_script("return (" + expression + ")")
        except WebDriverException as error:
            # The driver answers a question to a page whose process died with
            # "Could not parse script result"; the browser's log says why.
            with open(self.log, errors="replace") as log:
                if "WebProcess CRASHED" in log.read():
                    raise Failure("WebKit's web process crashed (%s)" % self.log) from error
            raise

    # WebKitWebDriver takes a pointer's place in the window's own pixels,
    # which its zoom does not scale as it scales the page's.
    def click(self, x, y):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(round(x * self.ratio)), int(round(y * self.ratio))).click()
        actions.perform()

    def tap(self, x, y):
        from selenium.webdriver.common.actions import interaction
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.pointer_input import PointerInput
        actions = ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        actions.pointer_action.move_to_location(int(round(x * self.ratio)),
                                                int(round(y * self.ratio))).pointer_down().pointer_up()
        actions.perform()

    def zoom(self, ratio):
        """The zoom step nearest ratio, with MiniBrowser's own keys, one step
        at a time: each waits for the view's new size."""
        steps = min(max(round(math.log(ratio, self.ZOOM_STEP)), self.ZOOM_STEPS[0]), self.ZOOM_STEPS[-1])
        while self.zoom_steps != steps:
            step = 1 if steps > self.zoom_steps else -1
            self.press("ctrl+plus" if step > 0 else "ctrl+minus")
            self.zoom_steps += step
            zoomed_view(self, self.ZOOM_STEP ** self.zoom_steps)
        self.ratio = self.ZOOM_STEP ** steps
        return self.ratio

    def larger_text(self):
        """Text 1.44 times as large, by two steps of MiniBrowser's zoom keys
        where they change only the text."""
        for _ in range(2):
            self.press("ctrl+plus")

    def press(self, keys):
        """Keys that MiniBrowser's window takes itself, which its driver
        cannot send: they would go to the page."""
        subprocess.run(["xdotool", "key", keys], env=dict(os.environ, DISPLAY=self.x.display), check=True)

    def viewport(self, width, height, ratio, mobile=False):
        if ratio != 1:
            return False
        # The window's outer size; the page's viewport is what it leaves.
        inner = self.eval("[window.innerWidth, window.innerHeight]") if hasattr(self, "driver") else [0, 0]
        outer = self.driver.get_window_size()
        extra_w = outer["width"] - inner[0] if inner[0] else 0
        extra_h = outer["height"] - inner[1] if inner[1] else 0
        self.driver.set_window_rect(0, 0, width + extra_w, height + extra_h)
        # MiniBrowser's window is never narrower than its tool bar.
        return not inner[0] or self.eval("[window.innerWidth, window.innerHeight]") == [width, height]

    def clipboard(self):
        return xclip(self.x.display)

    def put_on_clipboard(self, text):
        xclip_put(self.x.display, text)

    def console(self):
        return self.eval("(window.sailboatConsole || []).splice(0)") or []

    def controls(self):
        return atspi_controls(self.eval("document.title"))

    def close(self):
        try:
            self.driver.quit()
        finally:
            self.service.terminate()
            self.service.wait()
            self.x.close()
            if self.bus:
                self.bus.close()


def launch(engine, folder, language="en-US", switches=(), media=None, prefs=None, **options):
    """A browser of the engine; media: CSS media features it is started
    with, such as {"prefers-color-scheme": "dark"}; switches and prefs:
    Chromium's switches and Firefox's preferences. The options: scripts
    (False: the browser runs no page's script), quota (each site's storage
    in bytes), accessible (the browser gives its accessibility tree) and
    text_zoom (the browser can make its text larger: larger_text())."""
    if engine == "chromium":
        return Chromium(folder, language, switches, media, **options)
    if switches:
        raise Skip("%s takes no Chromium switches" % engine)
    if engine == "firefox":
        return Firefox(folder, language, media, prefs, **options)
    if prefs:
        raise Skip("WebKit takes no Firefox preferences")
    return WebKit(folder, language, media, **options)
