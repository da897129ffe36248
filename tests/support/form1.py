"""Form1 on the page as a user meets it, in any engine of drivers.py: the
controls at the places resources/layouts/Form1.json gives them, typed into
and clicked with the browser's own input events, and the picture read from
screenshots, the user's eyes."""

import json
import os
import subprocess

import screen
from drivers import Failure
from waiting import wait

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
with open(os.path.join(ROOT, "resources", "layouts", "Form1.json"), encoding="utf-8") as _file:
    LAYOUT = json.load(_file)
CONTROLS = {control["Name"]: control for control in LAYOUT["Controls"]}
TAB_ORDER = [c["Name"] for c in sorted((c for c in LAYOUT["Controls"] if "TabOrder" in c),
                                       key=lambda c: c["TabOrder"])]
DIALOG_TAIL = "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program."


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def check(condition, message):
    if not condition:
        raise Failure(message)


def pixel(shot, x, y):
    """The colour at (x, y) of a screenshot, as RRGGBB, read as every test
    of the program reads its pixels."""
    return "%02X%02X%02X" % screen.pixel(screen.load(shot), x, y)


class Form1Page:
    def __init__(self, driver, folder, reference):
        self.driver = driver
        self.folder = folder
        self.reference = reference
        self.shots = 0

    # The page's state.
    def eval(self, expression):
        return self.driver.eval(expression)

    def wait_ready(self):
        """Waits for Form1 with the program running and shown, as a student
        first sees it; returns the time from the navigation's start to the
        program's start, as the page's own timeline has it. Until the first
        frame WebKit may still give the focus to the autofocus element,
        even where a key has moved it on."""
        ready = ("(() => { const f = document.querySelector('.form[data-name=Form1]');"
                 " const m = performance.getEntriesByName('sailboat-ready');"
                 " const shown = performance.getEntriesByName('sailboat-first-frame').length;"
                 " return f && !f.hidden && m.length && shown ? m[0].startTime : 0; })()")
        return wait("Form1 on the page", lambda: self.eval(ready))

    def selector(self, name):
        return "#screen [data-name=%s]" % name

    def rect(self, name):
        """A control's element in CSS pixels of the page's viewport."""
        return self.eval("(() => { const r = document.querySelector('%s').getBoundingClientRect();"
                         " return [r.left, r.top, r.width, r.height]; })()" % self.selector(name))

    def form_origin(self):
        return self.eval("(() => { const r = document.querySelector('.form[data-name=Form1]').getBoundingClientRect();"
                         " return [r.left, r.top]; })()")

    def layout(self):
        """The layout the view gave Form1: full, compact or narrow."""
        return self.eval("document.querySelector('.form[data-name=Form1]').dataset.layout")

    def narrow(self):
        return self.layout() == "narrow"

    def in_view(self, name):
        left, top, width, height = self.rect(name)
        view = self.eval("[document.documentElement.clientWidth, document.documentElement.clientHeight]")
        return left >= 0 and top >= 0 and left + width <= view[0] and top + height <= view[1]

    def point(self, name):
        """Where a user clicks a control: its middle, from the layout where the
        form keeps it, else from where the page put it, scrolled into the view
        only where it is not in it."""
        if self.layout() == "full":
            x0, y0 = self.form_origin()
            c = CONTROLS[name]
            return x0 + c["Left"] + c["Width"] / 2, y0 + c["Top"] + c["Height"] / 2
        if not self.in_view(name):
            self.eval("document.querySelector('%s').scrollIntoView({block: 'center'})" % self.selector(name))
        left, top, width, height = self.rect(name)
        return left + width / 2, top + height / 2

    def focused(self):
        return self.eval("document.activeElement && (document.activeElement.dataset.name || "
                         "document.activeElement.textContent || document.activeElement.tagName)")

    def value(self, name):
        return self.eval("document.querySelector('%s').value" % self.selector(name))

    # The user's hands.
    def click(self, name):
        self.driver.click(*self.point(name))

    def type_into(self, name, text):
        self.click(name)
        wait("the focus in " + name, lambda: self.focused() == name)
        self.driver.chord("Control", "a")
        self.driver.key("Backspace")
        if text:
            self.driver.type(text)
        wait("%s holding %r" % (name, text), lambda: self.value(name) == text)

    def command(self, edits, button):
        for name, text in edits:
            self.type_into(name, text)
        self.click(button)

    # The user's eyes.
    def screenshot(self):
        self.shots += 1
        path = os.path.join(self.folder, "shot-%02d.png" % self.shots)
        self.driver.screenshot(path)
        self.last = path
        return path

    def background(self, shot):
        """The form's own colour: near its top left corner in its own layout,
        else near the view's bottom right, where no control stands."""
        r = self.driver.ratio
        if self.layout() == "full":
            x0, y0 = self.form_origin()
            return pixel(shot, int((x0 + 20) * r), int((y0 + 20) * r))
        width, height = self.eval("[document.documentElement.clientWidth, document.documentElement.clientHeight]")
        return pixel(shot, int((width - 4) * r), int((height - 4) * r))

    def visible_picture(self):
        """The part of the paint area the user sees, in CSS pixels: its
        offset in the picture and its place and size in the view."""
        return self.eval("""(() => { const box = document.querySelector('[data-name=PaintBox1]');
            const c = box.querySelector('canvas').getBoundingClientRect(), b = box.getBoundingClientRect();
            const left = Math.max(c.left, b.left + box.clientLeft, 0), top = Math.max(c.top, b.top + box.clientTop, 0);
            // A phone's scroll bars lie over the picture: their strip is not
            // the program's.
            const overlay = (size, client, scrolls) => (scrolls && size - client - 2 * box.clientLeft === 0 ? 8 : 0);
            const right = Math.min(c.right, b.left + box.clientLeft + box.clientWidth
                                   - overlay(box.offsetWidth, box.clientWidth, box.scrollHeight > box.clientHeight),
                                   document.documentElement.clientWidth);
            const bottom = Math.min(c.bottom, b.top + box.clientTop + box.clientHeight
                                    - overlay(box.offsetHeight, box.clientHeight, box.scrollWidth > box.clientWidth),
                                    document.documentElement.clientHeight);
            return [left - c.left, top - c.top, left, top, right - left, bottom - top]; })()""")

    def difference(self, reference_name, name):
        """Pixels in which the part of the paint area on the screen differs
        from the Linux build's picture magnified by the device pixel ratio,
        each background taken for the same colour."""
        x, y, left, top, width, height = self.visible_picture()
        if width <= 0 or height <= 0:
            self.eval("document.querySelector('[data-name=PaintBox1]').scrollIntoView({block: 'nearest'})")
            x, y, left, top, width, height = self.visible_picture()
        shot = self.screenshot()
        r = self.driver.ratio
        ours, theirs = os.path.join(self.folder, name + ".png"), os.path.join(self.folder, "reference.png")
        with open(os.path.join(self.reference, "background")) as file:
            linux_background = file.read().strip()
        run("convert", os.path.join(self.reference, reference_name), "-fill", "#FF00FF", "-opaque",
            "#" + linux_background, "-sample", "%d%%" % round(100 * r),
            "-crop", "%dx%d+%d+%d" % (round(width * r), round(height * r), round(x * r), round(y * r)), "+repage", theirs)
        run("convert", shot, "-crop", "%dx%d+%d+%d" % (round(width * r), round(height * r), round(left * r), round(top * r)),
            "+repage", "-fill", "#FF00FF", "-opaque", "#" + self.background(shot), ours)
        result = subprocess.run(["compare", "-metric", "AE", theirs, ours, "null:"], capture_output=True, text=True)
        return int(float(result.stderr.split()[0]))

    def expect_picture(self, reference_name, name):
        last = [None]

        def same():
            last[0] = self.difference(reference_name, name)
            return last[0] == 0
        try:
            wait("the picture after " + name, same)
        except Failure:
            raise Failure("after %s the paint area differs from the Linux build's in %s pixels (%s)"
                          % (name, last[0], self.last))
        print("%s: after %s the paint area is the Linux build's, pixel for pixel" % (self.driver.name, name))

    def blended(self, reference_name):
        """Where the paint area is shown larger than the Linux picture by a
        ratio that is not whole: the screen pixels of the picture, one pixel
        in from its edges, whose colour is none of the picture's. A crisp
        magnification shows only the picture's colours, a filter blends
        them."""
        x, y, left, top, width, height = self.visible_picture()
        shot = self.screenshot()
        image, picture = screen.load(shot), screen.load(os.path.join(self.reference, reference_name))
        with open(os.path.join(self.reference, "background")) as file:
            linux_background = tuple(bytes.fromhex(file.read().strip()))
        colours = {screen.pixel(picture, i, j) for i in range(picture[0]) for j in range(picture[1])}
        colours.discard(linux_background)
        colours.add(tuple(bytes.fromhex(self.background(shot))))
        r = self.driver.ratio
        return sum(screen.pixel(image, i, j) not in colours
                   for i in range(round(left * r) + 1, min(round((left + width) * r) - 1, image[0]))
                   for j in range(round(top * r) + 1, min(round((top + height) * r) - 1, image[1])))

    def lines_seen(self, reference_name):
        """Where the paint area is shown smaller than the Linux picture: of
        the picture's black pixels (the frame, the outlines, the masts), the
        ones that nothing on the screen shows, each side of the frame by
        itself. A black pixel is shown where a screen pixel it falls on is
        darker than every other colour of the picture round it: a dropped
        pixel shows one of them."""
        shot = self.screenshot()
        image, picture = screen.load(shot), screen.load(os.path.join(self.reference, reference_name))
        r = self.driver.ratio
        left, top, _, _ = self.rect("PaintBox1")
        width, height, _ = picture
        luma = lambda c: 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]  # noqa: E731
        missing = {"left": 0, "right": 0, "top": 0, "bottom": 0, "inside": 0}
        black = 0
        for y in range(height):
            for x in range(width):
                if screen.pixel(picture, x, y) != (0, 0, 0):
                    continue
                black += 1
                around = [luma(screen.pixel(picture, i, j)) for i in range(max(0, x - 2), min(width, x + 3))
                          for j in range(max(0, y - 2), min(height, y + 3)) if screen.pixel(picture, i, j) != (0, 0, 0)]
                if not around:
                    continue
                near = min(around)
                # The screen pixels it falls on, and one more each way: an
                # engine snaps the canvas to whole screen pixels.
                xs = range(int((left + x) * r) - 1, int((left + x + 1) * r) + 2)
                ys = range(int((top + y) * r) - 1, int((top + y + 1) * r) + 2)
                darkest = min(luma(screen.pixel(image, i, j)) for i in xs for j in ys
                              if 0 <= i < image[0] and 0 <= j < image[1])
                if darkest > 0.97 * near:
                    side = ("left" if x == 0 else "right" if x == width - 1 else
                            "top" if y == 0 else "bottom" if y == height - 1 else "inside")
                    missing[side] += 1
        return black, missing

    def scale_rotate_shift(self):
        self.command([("Edit1", "1")], "Button1")
        self.expect_picture("linux-scale.png", "scale")
        self.command([("Edit2", "30")], "Button2")
        self.expect_picture("linux-rotate.png", "rotate")
        self.command([("Edit3", "20"), ("Edit4", "10")], "Button3")
        self.expect_picture("linux-shift.png", "shift")

    def dialog(self):
        """The dialog as a screen reader meets it; None while there is none."""
        return self.eval("""(() => { const box = document.querySelector('dialog[role=alertdialog]');
            if (!box || !box.open) return null;
            const text = id => document.getElementById(id).textContent;
            const r = box.getBoundingClientRect(), v = window.visualViewport;
            return {modal: box.getAttribute('aria-modal'), lang: box.lang,
                    name: text(box.getAttribute('aria-labelledby')),
                    description: text(box.getAttribute('aria-describedby')),
                    buttons: [...box.querySelectorAll('button')].map(b => b.textContent),
                    focus: document.activeElement.textContent,
                    rect: [r.left, r.top, r.right, r.bottom],
                    view: v ? [v.offsetLeft, v.offsetTop, v.offsetLeft + v.width, v.offsetTop + v.height]
                            : [0, 0, innerWidth, innerHeight]}; })()""")

    def wait_dialog(self, message):
        return wait("the dialog saying %r" % message,
                    lambda: (self.dialog() or {}).get("description", "").startswith(message) and self.dialog())

    def dialog_gone(self):
        return wait("the dialog gone", lambda: self.dialog() is None)

    def ended(self):
        return self.eval("!document.getElementById('ended').hidden && !document.getElementById('screen')")

    def errors(self):
        return [m for m in self.driver.console() if m["level"] == "error"]
