#!/usr/bin/python3
"""Every page scenario, written once against drivers.py and form1.py, and run
in the engine named on the command line:

    scenarios.py ENGINE SCENARIO
    scenarios.py --list            (each scenario with the engines it runs in)

FOLDER (the page's folder from web.sh), ONE_FILE (the one-file page),
REFERENCE (the Linux build's pictures) and WORK come from CTest. A scenario
that an engine cannot run exits with 77, which CTest reports as skipped,
with the reason."""

import json
import os
import re
import shutil
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import drivers  # noqa: E402
import screen  # noqa: E402
from drivers import Failure, Skip  # noqa: E402
from form1 import CONTROLS, DIALOG_TAIL, ROOT, TAB_ORDER, Form1Page, check, pixel, run, wait  # noqa: E402

PACKAGE = os.path.join(ROOT, "scripts", "web_package.py")
# The policy of a strict school server, and one that forgets WebAssembly.
STRICT_POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"
NO_WASM_POLICY = "default-src 'self'; script-src 'self'; style-src 'self'"
LABEL_COLOR, EDIT_COLOR = (185, 209, 234), (215, 228, 242)
# A site's storage that holds less than the offline set, yet lets the site
# open its caches in every engine that takes a quota.
QUOTA = 150_000


class Context:
    """One scenario's browsers, servers and files, all ended with it."""

    def __init__(self, engine, name):
        self.engine = engine
        self.work = os.path.join(os.environ["WORK"], engine)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        self.site = os.environ["FOLDER"]
        self.one_file = os.environ.get("ONE_FILE", "")
        self.reference = os.environ["REFERENCE"]
        self.servers, self.browsers = [], []
        self.count = 0

    def serve(self, site=None, csp=None, port=None):
        """Serves site, on port where one is given: a page's offline copy
        belongs to its host and port."""
        self.count += 1
        extra = ["--csp", csp] if csp else []
        extra += ["--port", str(port)] if port else []
        server, url = drivers.browser.serve(site or self.site, self.work, "server-%d" % self.count, extra)
        self.server_log = os.path.join(self.work, "server-%d.log" % self.count)
        self.servers.append(server)
        return url

    def stop_servers(self):
        for server in self.servers:
            server.terminate()
            server.wait()
        self.servers = []

    def browser(self, language="en-US", switches=(), media=None, prefs=None, **options):
        """A browser of the scenario's engine: drivers.launch's options."""
        self.count += 1
        folder = os.path.join(self.work, "browser-%d" % self.count)
        os.makedirs(folder)
        driver = drivers.launch(self.engine, folder, language, switches, media, prefs, **options)
        self.browsers.append(driver)
        return driver

    def restart(self, driver, quota=None):
        """The browser closed and started again on its profile, with the
        quota given here and every other option at its default, as a
        student starts it the next day."""
        self.browsers.remove(driver)
        driver.close()
        driver = drivers.launch(self.engine, driver.folder, quota=quota)
        self.browsers.append(driver)
        return driver

    def page(self, url=None, language="en-US", switches=(), prefs=None, **options):
        driver = self.browser(language, switches, prefs=prefs, **options)
        page = Form1Page(driver, self.work, self.reference)
        driver.open(url or self.serve())
        return page

    def close(self):
        for driver in self.browsers:
            try:
                driver.close()
            except Exception as error:  # a browser that died already
                print("closing %s: %s" % (driver.name, error))
        self.stop_servers()


def no_errors(page, when):
    errors = page.errors()
    check(not errors, "%s: the console has errors %s: %r" % (page.driver.name, when, errors))


def hidden_stays_hidden(page, where):
    """No element the page hides takes room, and none of their controls is
    in the tab order: Form2 in any layout, the progress bar once the
    program runs."""
    shown = page.eval("[...document.querySelectorAll('[hidden]')].filter(e => e.getClientRects().length ||"
                      " [...e.querySelectorAll('input, button')].some(c => c.getClientRects().length))"
                      ".map(e => e.dataset.name || e.id || e.tagName)")
    check(shown == [], "%s: hidden, yet shown: %r" % (where, shown))
    form2 = page.eval("document.querySelector('.form[data-name=Form2]') !== null")
    check(form2, "%s: Form2 is not on the page" % where)


def copy_site(source, target):
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(source, target)


# The scenarios. Each takes its Context.

def scenario_form1(ctx):
    """Form1 as a user first sees it: real elements at the layout's places
    to the pixel, the caption colours, the focus in Edit1, Form2 hidden; then
    the three commands, pixel for pixel against Linux."""
    page = ctx.page()
    ms = page.wait_ready()
    print("%s: Form1 ready %.0f ms after the navigation started" % (ctx.engine, ms))
    check(page.eval("document.title") == "Sailboat", "the title is %r" % page.eval("document.title"))
    x0, y0 = page.form_origin()
    for name, control in CONTROLS.items():
        left, top, width, height = page.rect(name)
        expected = [control["Left"], control["Top"], control["Width"], control["Height"]]
        check([left - x0, top - y0, width, height] == expected,
              "%s lies at %r, the layout says %r" % (name, [left - x0, top - y0, width, height], expected))
    tags = page.eval("[...document.querySelectorAll('.form[data-name=Form1] > *')].map(e => "
                     "[e.dataset.name, e.tagName.toLowerCase(), e.querySelector('canvas') ? 'canvas' : ''])")
    kinds = {"TLabel": "label", "TEdit": "input", "TButton": "button", "TPaintBox": "div"}
    for name, tag, inner in tags:
        check(tag == kinds[CONTROLS[name]["Class"]], "%s is a <%s>" % (name, tag))
    check(len(tags) == len(CONTROLS), "the form holds %d elements for %d controls" % (len(tags), len(CONTROLS)))
    canvas = page.eval("(() => { const c = document.querySelector('[data-name=PaintBox1] canvas');"
                       " return [c.width, c.height]; })()")
    check(canvas == [800, 800], "the canvas is %r" % canvas)
    colors = page.eval("[...document.querySelectorAll('.form[data-name=Form1] .label, .form[data-name=Form1] .edit')]"
                       ".map(e => [e.dataset.name, getComputedStyle(e).backgroundColor])")
    for name, color in colors:
        want = LABEL_COLOR if CONTROLS[name]["Class"] == "TLabel" else EDIT_COLOR
        check(color == "rgb(%d, %d, %d)" % want, "%s is on %s" % (name, color))
    check(page.focused() == "Edit1", "the focus is on %r at load" % page.focused())
    form2 = page.eval("(() => { const f = document.querySelector('.form[data-name=Form2]'); return f && f.hidden; })()")
    check(form2 is True, "Form2 is not there, hidden: %r" % form2)
    hidden_stays_hidden(page, "in the wide layout")
    # The page makes the paint area ready for pixels after the start, and
    # that must leave it blank to its corner.
    wait("the paint area made ready", lambda: "sailboat-canvas-ready" in page.eval(MARKS))
    shot = page.screenshot()
    left, top = page.eval("(() => { const r = document.querySelector('[data-name=PaintBox1] canvas')"
                          ".getBoundingClientRect(); return [r.left, r.top]; })()")
    for x, y in ((x0 + 448, y0 + 456), (left, top)):
        check(page.background(shot) == pixel(shot, int(x * page.driver.ratio), int(y * page.driver.ratio)),
              "the paint area is not blank at start at (%d, %d)" % (x - x0, y - y0))
    page.scale_rotate_shift()
    no_errors(page, "after the three commands")


def scenario_dialog(ctx):
    """A failed rotation opens a modal alert dialog, inside the view, with the
    focus on OK; Enter is OK, the picture stays, the focus returns and the
    program goes on; Escape is Cancel and ends it, and the page says so; an
    Enter right after the Escape does not start it again, the next one does."""
    page = ctx.page()
    page.wait_ready()
    page.command([("Edit1", "1")], "Button1")
    page.expect_picture("linux-scale.png", "scale")
    # From the keyboard, so that every engine knows which control had the
    # focus when the dialog opened: a click gives a button the focus in some
    # engines and not in others.
    page.type_into("Edit2", "abc")
    page.driver.key("Tab")
    wait("the focus on Button2", lambda: page.focused() == "Button2")
    page.driver.key("Space")
    dialog = page.wait_dialog('"abc" is an invalid integer.')
    check(dialog["modal"] == "true" and dialog["name"] == "sailboat" and dialog["lang"] == "en",
          "the dialog is %r" % dialog)
    check(dialog["description"] == '"abc" is an invalid integer.' + DIALOG_TAIL, "the message is %r"
          % dialog["description"])
    check(dialog["buttons"] == ["OK", "Cancel"] and dialog["focus"] == "OK", "buttons and focus: %r" % dialog)
    left, top, right, bottom = dialog["rect"]
    vl, vt, vr, vb = dialog["view"]
    check(left >= vl and top >= vt and right <= vr and bottom <= vb, "the dialog %r lies outside the view %r"
          % (dialog["rect"], dialog["view"]))
    icon = page.eval("document.querySelector('dialog svg[role=img]').getAttribute('aria-label')")
    check(icon == "Error", "the icon is named %r" % icon)
    page.driver.key("Enter")
    page.dialog_gone()
    page.expect_picture("linux-scale.png", "after-ok")
    check(page.focused() == "Button2", "after OK the focus is on %r, not back on Button2" % page.focused())
    print("%s: Enter is OK: the picture stays, the focus is back on Button2" % ctx.engine)
    page.command([("Edit2", "30")], "Button2")
    page.expect_picture("linux-rotate.png", "rotate-after-ok")
    page.type_into("Edit2", "xyz")
    page.click("Button2")
    page.wait_dialog('"xyz" is an invalid integer.')
    page.driver.key("Escape")
    wait("the page saying that the program has ended", page.ended)
    text = page.eval("document.getElementById('ended-text').textContent")
    check(text == "The program has ended.", "the page says %r" % text)
    check(page.eval("document.activeElement.id") == "restart", "the restart button has no focus")
    no_errors(page, "after the program ended")
    print("%s: Escape is Cancel: the program has ended, and the console has no error" % ctx.engine)
    # Enter right after the Escape that ended it does not start it again;
    # the next press does.
    page.eval("(window.sailboatBeforeEnter = true)")
    page.driver.key("Enter")
    check(page.eval("window.sailboatBeforeEnter === true") and page.ended(), "Enter after Escape started it again")
    check(page.eval("document.activeElement.id") == "restart", "after Enter the restart button has no focus")
    page.driver.key("Enter")
    page.wait_ready()
    print("%s: Enter after Escape left the ending page; the next Enter started the program again" % ctx.engine)


def scenario_keyboard(ctx):
    """The keyboard alone: Tab goes through the controls in the layout's tab
    order, Space and Enter on a button run its command, and a held Enter
    answers no dialog."""
    page = ctx.page()
    page.wait_ready()
    check(page.focused() == TAB_ORDER[0], "the focus starts on %r" % page.focused())
    page.driver.type("1")
    seen = [page.focused()]

    def moved_on():
        now = page.focused()
        return now if now != seen[-1] else None
    for _ in TAB_ORDER[1:]:
        page.driver.key("Tab")
        seen.append(wait("the focus to move on from " + seen[-1], moved_on))
    check(seen == TAB_ORDER, "Tab goes %r, the layout says %r" % (seen, TAB_ORDER))
    for _ in range(len(TAB_ORDER) - 2):
        page.driver.chord("Shift", "Tab")
    wait("Shift+Tab back to Button1", lambda: page.focused() == "Button1")
    page.driver.key("Space")
    page.expect_picture("linux-scale.png", "keyboard-scale")
    # Enter on a focused button presses it, as on the desktop.
    page.type_into("Edit2", "abc")
    page.driver.key("Tab")
    wait("the focus on Button2", lambda: page.focused() == "Button2")
    page.driver.key("Enter")
    page.wait_dialog('"abc" is an invalid integer.')
    page.driver.key("Enter")
    page.dialog_gone()
    if ctx.engine == "chromium":
        held_enter(page)
    no_errors(page, "after the keyboard's commands")


def held_enter(page):
    """Enter held down on a focused button, as a keyboard repeats it: one
    dialog opens, the repeats neither answer it nor open another."""
    def enter(kind, repeat=False):
        page.driver.cdp("Input.dispatchKeyEvent", {"type": kind, "key": "Enter", "code": "Enter", "text": "\r",
                                                   "windowsVirtualKeyCode": 13, "autoRepeat": repeat})
    dialogs = "document.querySelectorAll('dialog').length"
    check(page.focused() == "Button2", "the focus is on %r" % page.focused())
    enter("keyDown")
    page.wait_dialog('"abc" is an invalid integer.')
    for _ in range(15):
        enter("keyDown", repeat=True)
    check(page.eval(dialogs) == 1, "the repeats answered the dialog or opened another")
    enter("keyUp")
    page.driver.key("Enter")
    page.dialog_gone()
    for _ in range(15):
        enter("keyDown", repeat=True)
    enter("keyUp")
    check(page.eval(dialogs) == 0, "a held Enter's repeats opened the dialog again")
    print("chromium: Enter held down on a button opened one dialog, and its repeats answered none")


def scenario_locale(ctx):
    """The browser's language gives the number rules: a comma in German and
    Russian, a point in English."""
    for language, good, bad in (("de-DE", "1,0", "1.0"), ("ru-RU", "1,0", "1.0"), ("en-US", "1.0", "1,0")):
        page = ctx.page(language=language)
        page.wait_ready()
        check(page.eval("navigator.language") == language, "navigator.language is %r" % page.eval("navigator.language"))
        about = page.eval("[document.getElementById('about').lang, document.getElementById('about').textContent]")
        want = "ru" if language == "ru-RU" else "en"
        check(about[0] == want and about[1].startswith("Программа" if want == "ru" else "A program"),
              "%s: the text alternative is %r" % (language, about))
        page.command([("Edit1", bad)], "Button1")
        page.wait_dialog('"%s" is an invalid float.' % bad)
        page.driver.key("Enter")
        page.dialog_gone()
        page.command([("Edit1", good)], "Button1")
        page.expect_picture("linux-scale.png", language)
        print("%s: %s: %s scales and %s fails" % (ctx.engine, language, good, bad))
        page.driver.close()
        ctx.browsers.remove(page.driver)


def set_text(page, name, text):
    """Puts a text into a box as a paste does, whatever its characters: in
    place of what the box held, as the user's own input."""
    page.eval("(() => { const e = document.querySelector('%s'); e.focus(); e.select();"
              " document.execCommand('insertText', false, %s); return true; })()"
              % (page.selector(name), json.dumps(text)))


def scenario_input(ctx):
    """Any text in a box gives the desktop's message for the same text, and
    the figure stays: a NUL, lone surrogates (as the desktop's conversion
    makes them "?"), emoji, right-to-left text, 1 MB, cut as the desktop's
    box cuts it at 32,767 characters; a pasted line break is a blank."""
    page = ctx.page()
    page.wait_ready()
    page.command([("Edit1", "1")], "Button1")
    page.expect_picture("linux-scale.png", "scale")
    rows = [
        ("nul", "3\u00000", "3\u00000"),
        ("lone high surrogate", "3\ud8000", "3?0"),
        ("lone low surrogate", "\udc003", "?3"),
        ("emoji", "3\U0001F6A40", "3\U0001F6A40"),
        ("right to left", "\u05e9\u05dc\u05d5\u05dd 30", "\u05e9\u05dc\u05d5\u05dd 30"),
        ("a megabyte", "9" * 1_000_000, "9" * 32767),
    ]
    for row, text, shown in rows:
        set_text(page, "Edit2", text)
        page.click("Button2")
        dialog = page.wait_dialog('"')
        message = dialog["description"]
        check(message == '"%s" is an invalid integer.' % shown + DIALOG_TAIL,
              "%s: the message is %r, %d characters (%r at the end)" % (row, message[:40], len(message), message[-120:]))
        page.driver.key("Enter")
        page.dialog_gone()
        print("%s: %s: the desktop's message" % (ctx.engine, row))
    page.expect_picture("linux-scale.png", "after-bad-input")
    # A one-line box takes a pasted line break for a blank, as the
    # browser's own boxes do.
    set_text(page, "Edit2", "3\n0")
    check(page.value("Edit2") == "3 0", "a pasted line break leaves %r" % page.value("Edit2"))
    page.click("Button2")
    page.wait_dialog('"3 0" is an invalid integer.')
    page.driver.key("Enter")
    page.dialog_gone()
    page.expect_picture("linux-scale.png", "pasted-line-break")
    no_errors(page, "after hostile input")
    pasted_line_breaks(ctx, page)


def paste(page, name, text):
    """A paste of text into a box, in place of what it holds: Ctrl+V with the
    text on the clipboard of the engine's X server; headless Chromium has
    none of its own, and gets the paste event the browser sends, carrying
    the text."""
    page.eval("(() => { const e = document.querySelector('%s'); e.focus(); e.select(); return true; })()"
              % page.selector(name))
    if hasattr(page.driver, "put_on_clipboard"):
        page.driver.put_on_clipboard(text)
        page.driver.chord("Control", "v")
        return
    page.eval("(() => { const e = document.querySelector('%s');"
              " const data = new DataTransfer(); data.setData('text/plain', %s);"
              " e.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));"
              " return true; })()" % (page.selector(name), json.dumps(text)))


def pasted_line_breaks(ctx, page):
    """A pasted line break as the desktop takes it: at the ends it goes, as
    a cell copied from a spreadsheet brings one along; inside it is a
    blank. The boxes then hold what the desktop's hold, and the commands
    answer as the desktop's do."""
    rows = [
        ("30 and LF", "Edit2", "30\n", "30"),
        ("30 and CR LF", "Edit2", "30\r\n", "30"),
        ("LF and 30", "Edit2", "\n30", "30"),
        ("3, LF and 0", "Edit2", "3\n0", "3 0"),
        ("3, CR LF and 0", "Edit2", "3\r\n0", "3 0"),
        ("40 and LF in Edit3", "Edit3", "40\n", "40"),
    ]
    for row, name, text, held in rows:
        page.command([("Edit1", "1")], "Button1")
        page.expect_picture("linux-scale.png", "before-" + row.replace(" ", "-").replace(",", ""))
        paste(page, name, text)
        wait("%s: the box holding %r" % (row, held), lambda: page.value(name) == held)
        if held == "3 0":
            page.click("Button2")
            page.wait_dialog('"3 0" is an invalid integer.')
            page.driver.key("Enter")
            page.dialog_gone()
        elif name == "Edit2":
            page.click("Button2")
            page.expect_picture("linux-rotate.png", row.replace(" ", "-"))
        else:
            page.type_into("Edit4", "0")
            page.click("Button3")
            # The hull's right edge, at x 262 on row 240, moves 40 pixels on.
            wait("the hull shifted by 40", lambda: page.eval(
                "document.querySelector('[data-name=PaintBox1] canvas').getContext('2d').getImageData(300, 240, 1, 1)"
                ".data.join()") == "181,181,181,255")
        print("%s: a paste of %s: the box holds %r" % (ctx.engine, row, held))
    for name in ("Edit2", "Edit3", "Edit4"):
        set_text(page, name, "")


def scenario_fast_clicks(ctx):
    """Ten fast clicks on a failing command give one dialog and no error."""
    page = ctx.page()
    page.wait_ready()
    page.type_into("Edit2", "abc")
    x, y = page.point("Button2")
    for _ in range(10):
        page.driver.click(x, y)
    page.wait_dialog('"abc" is an invalid integer.')
    count = page.eval("document.querySelectorAll('dialog').length")
    check(count == 1, "%d dialogs are open" % count)
    page.driver.key("Enter")
    page.dialog_gone()
    check(page.eval("document.querySelectorAll('dialog').length") == 0, "a dialog is left after OK")
    no_errors(page, "after ten fast clicks")


def scenario_clipboard(ctx):
    """Ctrl+C in the dialog, and Cmd+C, put its whole text on the clipboard
    as a Windows message box gives it."""
    page = ctx.page()
    page.wait_ready()
    rule = "---------------------------\n"
    # Each copy of another text, so that the second cannot pass on the
    # first one's copy.
    for modifier, typed in (("Control", "abc"), ("Meta", "xyz")):
        whole = (rule + "sailboat\n" + rule + '"%s" is an invalid integer.' % typed + DIALOG_TAIL + "\n" + rule +
                 "OK   Cancel   \n" + rule)
        page.type_into("Edit2", typed)
        page.click("Button2")
        page.wait_dialog('"%s"' % typed)
        page.driver.chord(modifier, "c")
        copied = wait("the dialog's text on the clipboard", lambda: page.driver.clipboard() == whole and whole)
        check(copied == whole, "%s+C copied %r" % (modifier, page.driver.clipboard()))
        page.driver.key("Enter")
        page.dialog_gone()
        print("%s: %s+C copies the dialog's whole text" % (ctx.engine, modifier))


def scenario_live(ctx):
    """The live region reads the picture's description after every command,
    and nothing while the dialog speaks for itself."""
    with open(os.path.join(ctx.reference, "description-scale"), encoding="utf-8") as file:
        description = file.read().strip()
    page = ctx.page()
    page.wait_ready()
    region = "(() => { const r = document.getElementById('announcement'); return [r.textContent, r.lang,"\
             " r.getAttribute('aria-live')]; })()"
    page.command([("Edit1", "1")], "Button1")
    said = wait("the description read out", lambda: page.eval(region)[0] and page.eval(region))
    check(said == [description, "ru", "polite"], "the live region holds %r, expected %r" % (said, description))
    page.click("Button1")
    wait("the same description read again", lambda: page.eval(region)[0] == description)
    page.type_into("Edit2", "abc")
    page.click("Button2")
    page.wait_dialog('"abc"')
    check(page.eval(region)[0] == "", "with the dialog open the live region says %r" % page.eval(region)[0])
    canvas = page.eval("(() => { const c = document.querySelector('[data-name=PaintBox1] canvas');"
                       " return [c.getAttribute('role'), c.getAttribute('aria-label'),"
                       " document.getElementById(c.getAttribute('aria-describedby')).textContent]; })()")
    check(canvas[0] == "img" and canvas[2] == description, "the paint area reads %r" % canvas)


def scenario_narrow(ctx):
    """On a phone, 390 x 844, the controls stand in a column above the paint
    area, each within the width, in the tab order; the page is never wider
    than the view; the paint area scrolls on its own, with exact pixels; the
    dialog opens inside the view, also scrolled down."""
    driver = ctx.browser()
    if not driver.viewport(390, 844, 1, mobile=True):
        raise Skip("%s cannot be given a phone's viewport" % ctx.engine)
    page = Form1Page(driver, ctx.work, ctx.reference)
    driver.open(ctx.serve())
    page.wait_ready()
    check(page.narrow(), "the form keeps its wide layout at 390 pixels")
    hidden_stays_hidden(page, "on a phone")
    width = page.eval("document.documentElement.clientWidth")
    for name in CONTROLS:
        if name == "PaintBox1":
            continue
        left, _, w, _ = page.rect(name)
        check(left >= 0 and left + w <= width, "%s lies at x %.0f to %.0f in a view %d wide" % (name, left, left + w, width))
    order = page.eval("[...document.querySelectorAll('.form[data-name=Form1] input, .form[data-name=Form1] button')]"
                      ".map(e => e.dataset.name)")
    check(order == TAB_ORDER, "the column's order is %r" % order)
    tops = [page.rect(name)[1] for name in TAB_ORDER]
    check(tops == sorted(tops), "the column does not go down in the tab order: %r" % tops)
    check(page.rect("PaintBox1")[1] > max(tops), "the paint area is not below the controls")
    scroll = page.eval("[document.documentElement.scrollWidth, document.documentElement.clientWidth]")
    check(scroll[0] <= scroll[1], "the page is %d wide in a view of %d" % tuple(scroll))
    box = page.eval("(() => { const b = document.querySelector('[data-name=PaintBox1]'); const c = b.querySelector('canvas');"
                    " return [b.clientWidth, b.scrollWidth, c.width, getComputedStyle(b).overflowX]; })()")
    check(box[0] <= width and box[1] >= 800 and box[2] == 800 and box[3] == "auto", "the paint area's box: %r" % box)
    page.command([("Edit1", "1")], "Button1")
    page.eval("document.querySelector('[data-name=PaintBox1]').scrollIntoView({block: 'start'})")
    wait("the boat on the canvas", lambda: page.eval(
        "document.querySelector('[data-name=PaintBox1] canvas').getContext('2d').getImageData(48, 48, 1, 1).data[3]") == 255)
    shot = page.screenshot()
    shutil.copy(shot, os.path.join(ctx.work, "phone.png"))
    page.eval("window.scrollTo(0, document.documentElement.scrollHeight)")
    page.type_into("Edit2", "abc")
    page.click("Button2")
    dialog = page.wait_dialog('"abc"')
    left, top, right, bottom = dialog["rect"]
    vl, vt, vr, vb = dialog["view"]
    check(left >= vl and top >= vt and right <= vr and bottom <= vb, "on the phone the dialog %r lies outside the view %r"
          % (dialog["rect"], dialog["view"]))
    page.driver.key("Enter")
    page.dialog_gone()
    no_errors(page, "on a phone")
    print("%s: the phone's column fits %d pixels, the dialog opens inside the view" % (ctx.engine, width))


# The common screens' views: a name, the view's width and height, and
# whether the browser takes it for a phone's or a tablet's.
SCREENS = [
    ("laptop-1366x768", 1358, 621, False), ("laptop-1280x800", 1280, 689, False),
    ("laptop-1440x900", 1432, 761, False), ("laptop-1536x864-at-125", 1528, 725, False),
    ("desktop-1920x1080", 1912, 945, False), ("tablet-1024x703", 1024, 703, True),
    ("tablet-768x955", 768, 955, True), ("phone-412x915", 412, 915, True),
    ("phone-390x844", 390, 844, True), ("phone-360x640", 360, 640, True),
]
BOAT = ("(() => { const c = document.querySelector('[data-name=PaintBox1] canvas'), r = c.getBoundingClientRect();"
        " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data, at = (x, y) => (y * c.width + x) * 4;"
        " let box = null;"
        " for (let y = 2; y < c.height - 2; y++) for (let x = 2; x < c.width - 2; x++) {"
        "  const i = at(x, y); if (d[i] === d[at(2, 2)] && d[i + 1] === d[at(2, 2) + 1] && d[i + 2] === d[at(2, 2) + 2]) continue;"
        "  box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x), Math.max(box[3], y)] : [x, y, x, y]; }"
        " return box && [r.left + box[0], r.top + box[1], r.left + box[2] + 1, r.top + box[3] + 1]; })()")


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def scenario_screens(ctx):
    """On each common screen's view Form1 stands before the program has
    come at the places the program then keeps, and every control is
    reachable without scrolling: from 1024 wide all seven controls in the view at load and,
    after a scale by 1, the whole boat too, in exact pixels; narrower, the
    column within the width, its paint area's box scrolled by the keyboard
    and nothing for axe. The note after a first visit covers no control.
    Each first view, with its note, goes on a contact sheet."""
    sheet = []
    for name, width, height, handheld in SCREENS:
        driver = ctx.browser()
        if not driver.viewport(width, height, 1, mobile=handheld):
            print("%s: no view of %d x %d: its window takes no such size" % (ctx.engine, width, height))
            driver.close()
            ctx.browsers.remove(driver)
            continue
        page = Form1Page(driver, ctx.work, ctx.reference)
        where = "%s (%d x %d)" % (name, width, height)
        # Form1 before the program has come, held back: at the places the
        # program then keeps.
        release = threading.Event()
        driver.start(held_server(ctx, release))
        wait("%s: Form1 before the program" % where, lambda: page.eval(EARLY_FORM1))
        early = {control: [round(v) for v in page.rect(control)] for control in CONTROLS}
        release.set()
        page.wait_ready()
        late = {control: [round(v) for v in page.rect(control)] for control in CONTROLS}
        moved = {control: (early[control], late[control]) for control in CONTROLS if early[control] != late[control]}
        check(not moved, "%s: the program moved Form1's controls: %r" % (where, moved))
        view = page.eval("[document.documentElement.clientWidth, document.documentElement.clientHeight]")
        inner = page.eval("[innerWidth, innerHeight]")
        check(inner == [width, height], "%s: the view is %r" % (where, inner))
        hidden_stays_hidden(page, where)
        layout = page.layout()
        places = {control: page.rect(control) for control in TAB_ORDER}
        for control, (left, top, w, h) in places.items():
            if width >= 1024:
                check(page.in_view(control), "%s: %s lies at %r, outside the view %r" % (where, control, places[control], view))
            else:
                check(left >= 0 and left + w <= view[0], "%s: %s lies at x %.0f to %.0f" % (where, control, left, left + w))
        note = wait("%s: the note that the page works offline" % where, lambda: page.eval(
            "(() => { const n = document.getElementById('note'); if (n.hidden) return null;"
            " const r = n.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()"))
        for control in CONTROLS:
            if control != "PaintBox1" or layout != "narrow":
                check(not overlaps(note, page.rect(control)), "%s: the note %r covers %s at %r"
                      % (where, note, control, page.rect(control)))
        shot = os.path.join(ctx.work, "screen-%s.png" % name)
        shutil.copy(page.screenshot(), shot)
        sheet.append((shot, "%s %dx%d" % (name, width, height)))
        # The boat after a scale by 1, without any scrolling: in the view
        # wherever the screen is 1024 wide or more.
        page.command([("Edit1", "1")], "Button1")
        bounds = wait("%s: the boat on the canvas" % where, lambda: page.eval(BOAT))
        x, y, left, top, w, h = page.visible_picture()
        seen = bool(bounds) and left <= bounds[0] and top <= bounds[1] and bounds[2] <= left + w and bounds[3] <= top + h
        scrolled = page.eval("[scrollX, scrollY, document.querySelector('[data-name=PaintBox1]').scrollTop]")
        check(scrolled == [0, 0, 0], "%s: the page or the paint area scrolled: %r" % (where, scrolled))
        check(seen or width < 1024, "%s: the boat at %r is not wholly in the paint area's visible part %r"
              % (where, bounds, [left, top, w, h]))
        boat = ("in the view at %d..%d, %d..%d" % tuple(bounds[i] for i in (0, 2, 1, 3)) if seen
                else "below the fold, at %d..%d" % (bounds[1], bounds[3]))
        page.expect_picture("linux-scale.png", name)
        across, down = page.eval("(() => { const b = document.querySelector('[data-name=PaintBox1]');"
                                 " return [b.scrollWidth > b.clientWidth, b.scrollHeight > b.clientHeight]; })()")
        check(not (across and layout == "compact" and width >= 1280),
              "%s: the paint area's box scrolls across, though the view has room for the picture's width" % where)
        scrolls = across or down
        if scrolls:
            page.eval("document.querySelector('%s').focus()" % page.selector(TAB_ORDER[-1]))
            driver.key("Tab")
            wait("%s: the paint area's box focused by Tab" % where, lambda: page.eval(
                "document.activeElement === document.querySelector('[data-name=PaintBox1]')"))
            key, side = ("PageDown", "scrollTop") if down else ("ArrowRight", "scrollLeft")
            driver.key(key)
            wait("%s: the paint area scrolled by %s" % (where, key), lambda: page.eval(
                "document.querySelector('[data-name=PaintBox1]').%s > 0" % side))
        if width < 1024:
            violations = axe(page)
            check(violations == [], "%s: axe: %r" % (where, violations))
        no_errors(page, where)
        print("%s: %s, %s layout; %s; the boat %s; the note at %d, %d, %d x %d" % (
            ctx.engine, where, layout, ", ".join("%s %d,%d" % (c, places[c][0], places[c][1]) for c in TAB_ORDER),
            boat, *note))
        driver.close()
        ctx.browsers.remove(driver)
    arguments = []
    for shot, label in sheet:
        arguments += ["-label", label, shot]
    run("montage", *arguments, "-tile", "5x", "-geometry", "320x320+8+8", "-pointsize", "14",
        os.path.join(ctx.work, "contact-sheet.png"))
    print("%s: the contact sheet is %s" % (ctx.engine, os.path.join(ctx.work, "contact-sheet.png")))


DIALOG_PARTS = ("(() => { const box = document.querySelector('dialog[role=alertdialog]'), v = visualViewport;"
                " const r = (e) => { const b = e.getBoundingClientRect(); return [b.left, b.top, b.right, b.bottom]; };"
                " const b = box.getBoundingClientRect();"
                " return {view: [v.offsetLeft, v.offsetTop, v.offsetLeft + v.width, v.offsetTop + v.height],"
                " inside: [b.left + box.clientLeft, b.top + box.clientTop, b.left + box.clientLeft + box.clientWidth,"
                "          b.top + box.clientTop + box.clientHeight],"
                " box: r(box), scrolls: box.scrollHeight > box.clientHeight, across: box.scrollWidth > box.clientWidth,"
                " parts: {title: r(box.querySelector('h2')), message: r(box.querySelector('.dialog-message')),"
                "         OK: r(box.querySelectorAll('button')[0]), Cancel: r(box.querySelectorAll('button')[1])}}; })()")


def dialog_fits(page, where):
    """The open dialog in the visual viewport: its title, message, OK and
    Cancel wholly in view, or, where the view is too small for it, the
    dialog scrolling inside with OK wholly in view; never wider than its
    box. Returns the dialog's place."""
    def within(part, area):
        return part[0] >= area[0] - 0.5 and part[1] >= area[1] - 0.5 and part[2] <= area[2] + 0.5 and part[3] <= area[3] + 0.5

    def fits():
        state = page.eval(DIALOG_PARTS)
        seen = {name: within(rect, state["view"]) and within(rect, state["inside"])
                for name, rect in state["parts"].items()}
        whole = all(seen.values()) and within(state["box"], state["view"])
        return (whole or state["scrolls"] and seen["OK"]) and not state["across"], state, seen
    last = [None]

    def settled():
        ok, state, seen = fits()
        last[0] = (state, seen)
        return ok
    try:
        wait("%s: the dialog in the view" % where, settled)
    except Failure:
        raise Failure("%s: the dialog does not fit its view: %r, in view: %r" % (where, last[0][0], last[0][1]))
    return last[0][0]


def scenario_zoom(ctx):
    """The browser's zoom, as on a 1400 x 1000 window, without a reload, at
    each ratio or the nearest step of the browser's own (WebKit's keys): at
    a whole ratio every pixel of the picture is a crisp block of the Linux
    picture's, at another above 1 no pixel blends two of its colours; at 1
    it is exact; below 1 every line still shows, the frame's four sides,
    the outlines and the masts, where a crisp shrink would drop them. At
    each ratio the dialog fits the view."""
    page = ctx.page()
    page.wait_ready()
    page.command([("Edit1", "1")], "Button1")
    page.expect_picture("linux-scale.png", "at-1")
    taken = set()
    for wanted in (2, 3, 4, 0.9, 0.8, 0.67, 0.5, 1):
        # WebKit tells the page of its zoom's new view a little later.
        page.eval("(() => { window.sailboatResized = false; window.addEventListener('resize',"
                  " () => { window.sailboatResized = true; }, { once: true }); return true; })()")
        ratio = page.driver.zoom(wanted)
        if ratio in taken:
            continue
        taken.add(ratio)
        size = (1400 / ratio, 1000 / ratio)
        wait("the page told of its view at %.3f" % ratio, lambda: page.eval("window.sailboatResized"))
        page.eval("document.querySelector('[data-name=PaintBox1]').scrollIntoView({block: 'nearest'})")
        if ratio == int(ratio):
            page.expect_picture("linux-scale.png", "at-%g" % ratio)
            sides = "the Linux picture's"
        elif ratio > 1:
            blended = [None]

            def crisp():
                blended[0] = page.blended("linux-scale.png")
                return blended[0] == 0
            try:
                wait("a crisp picture at %.3f" % ratio, crisp)
            except Failure:
                raise Failure("at %.3f, %d pixels of the picture blend its colours (%s)" % (ratio, blended[0], page.last))
            sides = "none of its colours blended"
        else:
            last = [None]

            def every_line():
                last[0] = page.lines_seen("linux-scale.png")
                return not any(last[0][1].values())
            try:
                wait("every line at %.3f" % ratio, every_line)
            except Failure:
                raise Failure("at %.3f, of %d black pixels these are not on the screen: %r (%s)"
                              % (ratio, last[0][0], last[0][1], page.last))
            sides = "all %d black pixels, the four sides among them" % last[0][0]
        page.type_into("Edit2", "abc")
        page.click("Button2")
        page.wait_dialog('"abc"')
        place = dialog_fits(page, "at %.3f" % ratio)
        page.driver.key("Enter")
        page.dialog_gone()
        print("%s: at %.3g (%d x %d, %s layout) the picture shows %s; the dialog at %s in the view %s%s"
              % (ctx.engine, ratio, size[0], size[1], page.layout(), sides, [round(v) for v in place["box"]],
                 [round(v) for v in place["view"]], ", scrolling inside" if place["scrolls"] else ""))
    page.command([("Edit2", "30")], "Button2")
    page.expect_picture("linux-rotate.png", "rotate-back-at-1")
    check(page.eval("performance.getEntriesByType('navigation').length") == 1, "the page was loaded again")
    no_errors(page, "across the zoom")


def scenario_pinch(ctx):
    """On a phone, a pinch zoom of 2.5 and 3 with the dialog open, and the
    phone turned at 3: the dialog fits the part of the page the user sees,
    OK in view."""
    driver = ctx.browser()
    if not hasattr(driver, "pinch") or not driver.viewport(390, 844, 1, mobile=True):
        raise Skip("%s has no pinch zoom from outside" % ctx.engine)
    page = Form1Page(driver, ctx.work, ctx.reference)
    driver.open(ctx.serve())
    page.wait_ready()
    page.type_into("Edit2", "abc")
    page.click("Button2")
    page.wait_dialog('"abc"')
    for scale, width, height in ((2.5, 390, 844), (3, 390, 844), (3, 844, 390)):
        driver.viewport(width, height, 1, mobile=True)
        driver.pinch(scale)
        wait("a pinch zoom of %s" % scale, lambda: abs(page.eval("visualViewport.scale") - scale) < 0.01)
        place = dialog_fits(page, "a pinch zoom of %s at %d x %d" % (scale, width, height))
        print("%s: pinched to %s at %d x %d, the dialog at %s in the view %s%s" % (
            ctx.engine, scale, width, height, [round(v) for v in place["box"]], [round(v) for v in place["view"]],
            ", scrolling inside" if place["scrolls"] else ""))
    page.driver.key("Enter")
    page.dialog_gone()
    no_errors(page, "after the pinch")


def captions_read(page, what):
    """Every caption, the boxes' text included, at 4.5 : 1 or more against
    what it stands on, from the colours the browser resolved."""
    pairs = page.eval("[...document.querySelectorAll('.form[data-name=Form1] .control:not(.paintbox)')].map(e => {"
                      " const s = getComputedStyle(e); let b = s.backgroundColor;"
                      " if (/rgba\\(0, 0, 0, 0\\)|transparent/.test(b)) b = getComputedStyle(e.parentElement).backgroundColor;"
                      " return [e.dataset.name, s.color, b]; })")
    for name, color, background in pairs:
        ratio = screen.contrast(*([int(v) for v in re.findall(r"[0-9.]+", c)[:3]] for c in (color, background)))
        check(ratio >= 4.5, "%s: %s: %s on %s is %.2f : 1" % (what, name, color, background, ratio))
    print("%s: %s: every caption reads at 4.5 : 1 or more" % (page.driver.name, what))


def scenario_dark(ctx):
    """A browser that prefers a dark scheme gets the dark window and readable
    captions, and the picture keeps its pixels."""
    driver = ctx.browser(media={"prefers-color-scheme": "dark"})
    page = Form1Page(driver, ctx.work, ctx.reference)
    # The colours before the program has come are the ones it keeps.
    release = threading.Event()
    driver.start(held_server(ctx, release))
    wait("Form1 before the program", lambda: page.eval(EARLY_FORM1))
    colours = ("[...document.querySelectorAll('.form[data-name=Form1], .form[data-name=Form1] .control')].map(e => {"
               " const s = getComputedStyle(e); return [e.dataset.name, s.backgroundColor, s.color]; })")
    early = page.eval(colours)
    release.set()
    page.wait_ready()
    check(page.eval(colours) == early, "the program changed the dark colours: %r, then %r" % (early, page.eval(colours)))
    background = page.eval("getComputedStyle(document.querySelector('.form[data-name=Form1]')).backgroundColor")
    check(background == "rgb(34, 32, 32)", "the dark form is on %s" % background)
    captions_read(page, "dark")
    page.scale_rotate_shift()


def scenario_forced_colors(ctx):
    """A browser that forces its colours, as under Windows high contrast: the
    captions read, and the picture keeps its pixels."""
    driver = ctx.browser(media={"forced-colors": "active"})
    page = Form1Page(driver, ctx.work, ctx.reference)
    driver.open(ctx.serve())
    page.wait_ready()
    check(page.eval("matchMedia('(forced-colors: active)').matches"), "the colours are not forced")
    captions_read(page, "forced colours")
    page.scale_rotate_shift()


def scenario_text_size(ctx):
    """A larger default text size after load, as a student sets it in the
    browser: the captions grow with it and fit themselves whole again, and
    the picture keeps its pixels."""
    page = ctx.page(text_zoom=True)
    page.wait_ready()
    before = page.rect("Label1")
    page.driver.larger_text()

    def fitted():
        cut = page.eval("[...document.querySelectorAll('.form[data-name=Form1] .label, .form[data-name=Form1] .button')]"
                        ".filter(e => e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight)"
                        ".map(e => e.dataset.name)")
        return page.rect("Label1")[2] > before[2] and not cut
    wait("the captions fitted to the larger text", fitted)
    left, top, _, _ = page.rect("Label1")
    check([left, top] == before[:2], "Label1 moved from %r to %r" % (before[:2], [left, top]))
    page.command([("Edit1", "1")], "Button1")
    page.expect_picture("linux-scale.png", "larger-text")
    print("%s: with a larger text size Label1 grew from %.0f to %.0f pixels" % (ctx.engine, before[2],
                                                                                  page.rect("Label1")[2]))


def scenario_csp(ctx):
    """Under a strict school server's policy the page runs; under one that
    forgets WebAssembly it says so in the student's language."""
    page = ctx.page(url=ctx.serve(csp=STRICT_POLICY))
    page.wait_ready()
    page.scale_rotate_shift()
    no_errors(page, "under " + STRICT_POLICY)
    print("%s: the page runs under %s" % (ctx.engine, STRICT_POLICY))
    for language, word in (("en-US", "Content-Security-Policy"), ("ru-RU", "политика безопасности")):
        page = ctx.page(url=ctx.serve(csp=NO_WASM_POLICY), language=language)
        wait("the page saying what blocks it", page.ended)
        text = page.eval("document.getElementById('ended-text').textContent")
        check(word.lower() in text.lower(), "%s under %s: %r" % (language, NO_WASM_POLICY, text))
        print("%s: %s: %s" % (ctx.engine, language, text))


def offline_ready(page):
    """Waits until the offline worker controls the page and has its set;
    returns the caches' names."""
    read = ("(async () => { const r = await Promise.race([navigator.serviceWorker.ready, "
            "new Promise(r => setTimeout(r, 2000))]); if (!navigator.serviceWorker.controller) return null;"
            " return await caches.keys(); })()")
    return wait("the offline worker in control", lambda: page.eval(read))


def scenario_preload_cached(ctx):
    """WebKit takes the module's preload for the page's own fetch only from
    its HTTP cache, and takes nothing from there that must be revalidated:
    the page asked for the module twice. In a WebKit started as a student
    starts it, the module is asked for once."""
    if ctx.engine != "webkit":
        raise Skip("%s takes the preload under its driver: the offline scenario counts its module" % ctx.engine)
    url = ctx.serve()
    folder = os.path.join(ctx.work, "plain-webkit")
    os.makedirs(folder)
    browser = drivers.PlainWebKit(folder, url)
    try:
        # The page registers its offline worker only once it has the module.
        def requests():
            with open(ctx.server_log) as log:
                lines = log.read().splitlines()
            if any("/service-worker.js" in line for line in lines):
                return [line for line in lines if "/sailboat.wasm" in line]
            return None
        modules = wait("the page registering its offline worker", requests)
    finally:
        browser.close()
    check(len(modules) == 1, "the module was asked for %d times: %r" % (len(modules), modules))
    print("%s: the module was asked for once: %s" % (ctx.engine, modules[0]))


def scenario_offline(ctx):
    """After one visit the page opens and works with the server gone. The
    page hands the module it downloaded to the offline copy: its body comes
    once. Under its driver WebKit keeps no HTTP cache, the only place it
    takes its preload from: twice there (preload-cached counts it as a
    student starts WebKit)."""
    page = ctx.page()
    page.wait_ready()
    names = offline_ready(page)
    build = page.eval("document.documentElement.dataset.build")
    check(len(names) == 1 and names[0].endswith(":" + build), "the caches are %r for build %s" % (names, build))
    with open(ctx.server_log) as log:
        bodies = [line for line in log if "/sailboat.wasm" in line and '" 200 ' in line]
    check(len(bodies) <= (2 if ctx.engine == "webkit" else 1), "the module came %d times: %r" % (len(bodies), bodies))
    url = page.eval("location.href")
    ctx.stop_servers()
    page.driver.open(url)
    page.wait_ready()
    page.scale_rotate_shift()
    print("%s: a reload scales, rotates and shifts with the server stopped" % ctx.engine)


def cached_files(page, name):
    return page.eval("caches.open(%s).then(c => c.keys()).then(k => k.length)" % json.dumps(name))


def listed_files(site):
    return len(listed_digests(site))


def scenario_offline_mend(ctx):
    """After the browser loses the site's caches, the next visit fills the
    build's set again, and the page works offline once more."""
    page = ctx.page()
    page.wait_ready()
    names = offline_ready(page)
    listed = listed_files(ctx.site)
    wait("the whole set kept", lambda: cached_files(page, names[0]) == listed)
    # What "clear site data" does to the caches, or the browser's eviction.
    page.eval("caches.keys().then(names => Promise.all(names.map(n => caches.delete(n))))")
    check(page.eval("caches.keys()") == [], "the caches are still there")
    page.driver.open(page.eval("location.href"))
    page.wait_ready()
    wait("the set filled again", lambda: names[0] in page.eval("caches.keys()") and
         cached_files(page, names[0]) == listed)
    url = page.eval("location.href")
    ctx.stop_servers()
    page.driver.open(url)
    page.wait_ready()
    page.command([("Edit1", "1")], "Button1")
    page.expect_picture("linux-scale.png", "offline-after-mend")
    print("%s: after the caches were lost, one online visit filled the set of %d files again" % (ctx.engine, listed))


def set_state(page):
    """Has the offline worker make its set whole where it can, and returns
    what it says of the set: its build, its files, how many are missing or
    damaged."""
    return page.eval("(async () => { const worker = navigator.serviceWorker.controller; if (!worker) return null;"
                     " const channel = new MessageChannel(); const answer = new Promise(r => { channel.port1.onmessage ="
                     " e => r(e.data); }); worker.postMessage({ type: 'sailboat-check' }, [channel.port2]);"
                     " return await answer; })()")


def kept_digests(page, name):
    """The SHA-256 of every file in the cache named name, sorted."""
    return sorted(page.eval(
        "(async () => { const c = await caches.open(%s); const out = []; for (const r of await c.keys()) {"
        " const d = await crypto.subtle.digest('SHA-256', await (await c.match(r)).arrayBuffer());"
        " out.push(Array.from(new Uint8Array(d), b => b.toString(16).padStart(2, '0')).join('')); }"
        " return out; })()" % json.dumps(name)))


def listed_digests(site):
    with open(os.path.join(site, "service-worker.js")) as file:
        return sorted(re.findall(r'^  \["[^"]*", "([0-9a-f]{64})"', file.read(), re.M))


def kept_address(page, file):
    """Where the worker keeps a file of the page's build."""
    return page.eval("(() => { const u = new URL(%s, location.href); if (/\\.(js|wasm)$/.test(u.pathname))"
                     " u.searchParams.set('build', document.documentElement.dataset.build); return u.href; })()"
                     % json.dumps(file))


# Firefox's settings for a browser that keeps no HTTP cache.
NO_HTTP_CACHE = {"browser.cache.disk.enable": False, "browser.cache.memory.enable": False}


def without_http_cache(ctx):
    """Firefox's preferences for a browser whose HTTP cache a scenario will
    lose; forget_http_cache() loses it in the others."""
    return NO_HTTP_CACHE if ctx.engine == "firefox" else None


def forget_http_cache(page):
    """What the browser's own cache holds is lost: it may keep a file of a
    named build for a minute, and would answer for a file lost from the
    offline copy. Firefox was started without one, and WebKit keeps none
    under its driver."""
    if page.driver.name == "chromium":
        page.driver.cdp("Network.clearBrowserCache")


def offline_set(ctx, prefs=None):
    """A first visit that leaves the whole set: the page, the set's name
    and the server's port."""
    page = ctx.page(prefs=prefs)
    page.wait_ready()
    names = offline_ready(page)
    wait("the whole set kept", lambda: kept_digests(page, names[0]) == listed_digests(ctx.site))
    return page, names[0], int(page.eval("location.port"))


def scenario_offline_lost(ctx):
    """A file lost from the offline copy, then a visit without a network:
    the page runs from what is left and the set is kept as it is; without
    the module the page says that it needs one visit online. One visit
    online makes the set whole again. The browser's own cache loses it
    too, as where the browser cleared the site's storage."""
    page, name, port = offline_set(ctx, without_http_cache(ctx))
    url = page.eval("location.href")
    listed = listed_digests(ctx.site)
    for lost in ("sailboat.css", "sailboat.wasm"):
        page.eval("caches.open(%s).then(c => c.delete(%s))" % (json.dumps(name), json.dumps(kept_address(page, lost))))
        forget_http_cache(page)
        ctx.stop_servers()
        page.driver.open(url)
        if lost == "sailboat.wasm":
            wait("the page saying what it needs", page.ended)
            text = page.eval("document.getElementById('ended-text').textContent")
            check("once while connected to the network" in text, "offline without the module the page says %r" % text)
        else:
            # Unstyled, the controls stand in the text's flow: the keyboard
            # reaches them where the layout's places do not.
            page.wait_ready()
            wait("the focus in Edit1", lambda: page.focused() == "Edit1")
            page.driver.type("x")
            wait("x in Edit1", lambda: page.value("Edit1") == "x")
            page.driver.key("Tab")
            wait("the focus on Button1", lambda: page.focused() == "Button1")
            page.driver.key("Space")
            page.wait_dialog('"x" is an invalid float.')
        state = wait("the worker's word on its set", lambda: set_state(page))
        check(state["missing"] == 1, "offline, the worker says %r" % state)
        kept = kept_digests(page, name)
        check(len(kept) == len(listed) - 1 and set(kept) <= set(listed),
              "offline without %s the set holds %d files of %d" % (lost, len(kept), len(listed)))
        print("%s: offline without %s the set kept its other %d files" % (ctx.engine, lost, len(kept)))
        ctx.serve(port=port)
        page.driver.open(url)
        page.wait_ready()
        wait("the set whole again", lambda: set_state(page)["missing"] == 0)
        check(kept_digests(page, name) == listed, "after one visit online the set is not the build's")
    page.command([("Edit1", "1")], "Button1")
    page.expect_picture("linux-scale.png", "after-one-visit-online")


def scenario_offline_heal(ctx):
    """A file of the offline copy damaged on the disk: one online visit gives
    a working page, and leaves the set whole with every digest right."""
    page, name, port = offline_set(ctx)
    url = page.eval("location.href")
    listed = listed_digests(ctx.site)
    module = os.path.join(ctx.site, "sailboat.wasm")
    with open(module, "rb") as file:
        truncated = list(file.read()[:os.path.getsize(module) // 2])
    rows = [
        ("a damaged module", "sailboat.wasm", list(range(64)), "application/wasm"),
        ("a truncated module", "sailboat.wasm", truncated, "application/wasm"),
        ("a style sheet of the wrong content", "sailboat.css", list(b"body { display: none; }"), "text/css"),
    ]
    for row, file, body, media in rows:
        page.eval("caches.open(%s).then(c => c.put(%s, new Response(new Uint8Array(%s), { headers: {"
                  " 'Content-Type': %s } })))" % (json.dumps(name), json.dumps(kept_address(page, file)),
                                                  json.dumps(body), json.dumps(media)))
        check(kept_digests(page, name) != listed, "%s: the cache was not changed" % row)
        page.driver.open(url)
        page.wait_ready()
        page.command([("Edit1", "1")], "Button1")
        page.expect_picture("linux-scale.png", row.replace(" ", "-"))
        wait("the set whole", lambda: set_state(page)["missing"] == 0)
        check(kept_digests(page, name) == listed, "%s: after one online visit the set is not the build's" % row)
        print("%s: %s: one online visit gave a working page and the whole set" % (ctx.engine, row))


def scenario_short_storage(ctx):
    """Storage too short for the build's set: no set is left half-filled,
    the page works online and says once that offline use needs more room;
    with room again the set is kept."""
    url = ctx.serve()
    driver = ctx.browser(quota=QUOTA)
    page = Form1Page(driver, ctx.work, ctx.reference)
    driver.open(url)
    page.wait_ready()
    wait("the note that offline use needs more room",
         lambda: "room" in page.eval("document.getElementById('note').textContent"))
    check([n for n in page.eval("caches.keys()") if "sailboat" in n] == [], "a set was left: %r" % page.eval("caches.keys()"))
    # The worker tries again at the next visit and fails again, in its own
    # time: after the page has put in its module.
    log = ctx.server_log
    tries = open(log).read().count("GET /service-worker.js")
    page.driver.open(url)
    page.wait_ready()
    wait("the second try at keeping the set", lambda: open(log).read().count("GET /service-worker.js") > tries)
    # The page hands its module to the set before the worker's try, which
    # takes the set away again.
    wait("no set left after a second visit", lambda: [n for n in page.eval("caches.keys()") if "sailboat" in n] == [])
    wait("the second try over", lambda: page.eval("navigator.serviceWorker.getRegistration()"
                                                  ".then(r => !r || (!r.installing && !r.waiting))"))
    check("room" not in page.eval("document.getElementById('note').textContent"), "the page said it twice")
    page.command([("Edit1", "1")], "Button1")
    page.expect_picture("linux-scale.png", "online-without-room")
    page = Form1Page(ctx.restart(driver), ctx.work, ctx.reference)
    page.driver.open(url)
    page.wait_ready()
    names = offline_ready(page)
    wait("the whole set kept once there is room", lambda: cached_files(page, names[0]) == listed_files(ctx.site))
    print("%s: with %d bytes of storage nothing was kept and the page said so once; with room the set was kept"
          % (ctx.engine, QUOTA))


def scenario_update(ctx):
    """Two copies under two paths of one host: a new build of one is taken at
    the next visit and replaces its set whole; the other keeps its own."""
    site = os.path.join(ctx.work, "site")
    math, physics = "courses/math/sailboat", "courses/physics/sailboat"
    for path in (math, physics):
        copy_site(ctx.site, os.path.join(site, path))
    root = ctx.serve(site)
    page = ctx.page(url=root + physics + "/")
    page.wait_ready()
    offline_ready(page)
    page.driver.open(root + math + "/")
    page.wait_ready()
    names = offline_ready(page)
    first = page.eval("document.documentElement.dataset.build")
    check(len([n for n in names if math in n]) == 1 and any(physics in n for n in names), "caches %r" % names)
    with open(os.path.join(site, math, "licenses", "sailboat.txt"), "a") as file:
        file.write("\nA new build.\n")
    run("/usr/bin/python3", PACKAGE, os.path.join(site, math), "sailboat")
    page.driver.open(root + math + "/")
    page.wait_ready()
    check(page.eval("document.documentElement.dataset.build") == first, "the visit after the update runs a new build")
    wait("the note that a new version was downloaded",
         lambda: "new version" in page.eval("document.getElementById('note').textContent"))
    page.driver.open(root + math + "/")
    page.wait_ready()
    second = page.eval("document.documentElement.dataset.build")
    check(second != first, "the next visit still runs build %s" % first)
    names = offline_ready(page)
    mine = [n for n in names if math in n]
    check(len(mine) == 1 and mine[0].endswith(":" + second), "after the update the caches are %r" % names)
    check(any(physics in n for n in names), "the other copy's cache went: %r" % names)
    gone = page.eval("fetch('sailboat.wasm?build=%s').then(r => r.status)" % first)
    check(gone == 410, "the old build's module is answered with %r" % gone)
    page.command([("Edit1", "1")], "Button1")
    page.expect_picture("linux-scale.png", "updated")
    print("%s: build %s replaced %s whole; the other copy kept its own" % (ctx.engine, second, first))


def scenario_install(ctx):
    """Chromium finds the page installable from its manifest."""
    if ctx.engine != "chromium":
        raise Skip("only Chromium tells whether a page is installable")
    page = ctx.page()
    page.wait_ready()
    offline_ready(page)
    errors = page.driver.cdp("Page.getInstallabilityErrors")
    check(errors.get("installabilityErrors") == [], "installability errors: %r" % errors)
    data = json.loads(page.driver.cdp("Page.getAppManifest")["data"])
    check(data["display"] == "standalone" and data["start_url"] == "./" and data["name"] == "Sailboat",
          "the manifest says %r" % data)
    icons = {(icon["sizes"], icon.get("purpose", "any")) for icon in data["icons"]}
    check({("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")} <= icons, "icons %r" % icons)


def scenario_one_file(ctx):
    """The one-file page from a disk: Form1 and the three commands, pixel for
    pixel; the folder's page from a disk says how to serve it."""
    check(os.path.getsize(ctx.one_file) <= 150_000, "the one-file page is %d bytes" % os.path.getsize(ctx.one_file))
    page = ctx.page(url="file://" + ctx.one_file)
    page.wait_ready()
    page.scale_rotate_shift()
    no_errors(page, "in the one-file page")
    page.driver.open("file://" + os.path.join(ctx.site, "index.html"))
    wait("the folder's page explaining itself", page.ended)
    text = page.eval("document.getElementById('ended-text').textContent")
    named = os.path.basename(ctx.one_file)
    check("web server" in text and named in text, "from a disk the page says %r" % text)
    # What it names is there: the folder holds the one-file page, and it runs.
    check(os.path.isfile(os.path.join(ctx.site, named)), "the folder has no %s" % named)
    page.driver.open("file://" + os.path.join(ctx.site, named))
    page.wait_ready()


def scenario_no_script(ctx):
    """With JavaScript turned off in the browser's settings the page says one
    thing, in both languages: that it needs JavaScript; no loading words, no
    bar, no word of a policy."""
    driver = ctx.browser(scripts=False)
    driver.open(ctx.serve())
    text = wait("the page without its script",
                lambda: driver.eval("document.readyState === 'complete' && document.body.innerText")).strip()
    check(driver.eval("typeof window.Sailboat") == "undefined", "the page's script ran with JavaScript off")
    check("needs JavaScript" in text and "нужен JavaScript" in text, "without JavaScript the page says %r" % text)
    # Form1, in the page before any script runs, would do nothing here.
    for word in ("Loading", "security policy", "Загрузка", "Коэффициент"):
        check(word not in text, "without JavaScript the page also says %r: %r" % (word, text))
    bar = driver.eval("document.getElementById('progress').getClientRects().length")
    check(bar == 0, "without JavaScript the progress bar shows")
    print("%s: without JavaScript: %s" % (ctx.engine, " ".join(text.split())))


def scenario_progress(ctx):
    """The bar and its words count the module whole; a module that is
    missing on the server is named, with the server's answer; a broken or
    truncated one is called damaged, not an opcode, and a download that
    breaks off a failed connection, in every engine."""
    size = os.path.getsize(os.path.join(ctx.site, "sailboat.wasm"))
    page = ctx.page()
    page.wait_ready()
    bar = page.eval("(() => { const p = document.getElementById('progress'); return [p.max, p.value,"
                    " document.getElementById('loading-text').textContent]; })()")
    kilobytes = int(size / 1000 + 0.5)
    check(bar == [size, size, "Downloading Sailboat: %d of %d kB" % (kilobytes, kilobytes)],
          "after the download of %d bytes the bar says %r" % (size, bar))
    for missing in ("sailboat.wasm", "sailboat.js"):
        site = os.path.join(ctx.work, "missing-" + missing)
        copy_site(ctx.site, site)
        for name in (missing, missing + ".br", missing + ".gz"):
            os.remove(os.path.join(site, name))
        page = ctx.page(url=ctx.serve(site))
        wait("the page naming what is missing", page.ended)
        text = page.eval("document.getElementById('ended-text').textContent")
        check("sailboat" in text and ("404" in text or "did not" in text or "could not" in text),
              "without %s the page says %r" % (missing, text))
        print("%s: without %s: %s" % (ctx.engine, missing, text))
    site = os.path.join(ctx.work, "damaged")
    copy_site(ctx.site, site)
    for name in ("sailboat.wasm.br", "sailboat.wasm.gz"):
        os.remove(os.path.join(site, name))
    with open(os.path.join(site, "sailboat.wasm"), "r+b") as file:
        file.seek(200)
        file.write(b"\xdf" * 64)
    page = ctx.page(url=ctx.serve(site))
    wait("the page saying the module is damaged", page.ended)
    text = page.eval("document.getElementById('ended-text').textContent")
    check("damaged" in text, "with a damaged module the page says %r" % text)
    # A module cut short on the server, and a download that breaks off
    # halfway: each engine names them as Chromium does.
    with open(os.path.join(ctx.site, "sailboat.wasm"), "rb") as file:
        module = file.read()
    site = os.path.join(ctx.work, "truncated")
    copy_site(ctx.site, site)
    for name in ("sailboat.wasm.br", "sailboat.wasm.gz"):
        os.remove(os.path.join(site, name))
    with open(os.path.join(site, "sailboat.wasm"), "wb") as file:
        file.write(module[:len(module) // 2])
    rows = [("a truncated module", ctx.serve(site), "damaged"),
            ("a download that breaks off", cut_off_server(ctx, module), "the connection failed")]
    for row, url, words in rows:
        page = ctx.page(url=url)
        wait("the page naming " + row, page.ended)
        text = page.eval("document.getElementById('ended-text').textContent")
        check(words in text, "with %s the page says %r" % (row, text))
        print("%s: %s: %s" % (ctx.engine, row, text))


def held_server(ctx, release):
    """A server of the page's folder that holds the module back until the
    event release is set. Returns the page's address."""
    def answer(handler):
        release.wait()
        return False
    return own_server(ctx, answer, release.set)


# The page's own Form1 shown, its script run, and the program not yet there.
EARLY_FORM1 = ("(() => { const f = document.querySelector('.form.prerendered[data-name=Form1]');"
               " return Boolean(f && getComputedStyle(f).visibility === 'visible' && document.readyState !== 'loading'"
               " && !performance.getEntriesByName('sailboat-ready').length); })()")


def scenario_early(ctx):
    """Form1 stands on the page before the program has come, at its places:
    a student types into it and presses Масштабировать; the page says that
    the command waits, and once the program is ready the command runs, with
    what was typed."""
    release = threading.Event()
    url = held_server(ctx, release)
    driver = ctx.browser()
    page = Form1Page(driver, ctx.work, ctx.reference)
    driver.start(url)
    wait("Form1 on the page before the program", lambda: page.eval(EARLY_FORM1))
    x0, y0 = page.form_origin()
    for name, control in CONTROLS.items():
        left, top, width, height = page.rect(name)
        check([round(left - x0), round(top - y0), round(width), round(height)] ==
              [control["Left"], control["Top"], control["Width"], control["Height"]],
              "before the program %s lies at %r" % (name, [left - x0, top - y0, width, height]))
    page.type_into("Edit1", "1")
    page.click("Button1")
    region = "document.getElementById('announcement').textContent"
    wait("the live region saying the command waits", lambda: "still starting" in page.eval(region))
    check(not page.eval("performance.getEntriesByName('sailboat-ready').length"), "the program came before it was let")
    release.set()
    page.wait_ready()
    page.expect_picture("linux-scale.png", "kept-scale")
    check(page.value("Edit1") == "1" and page.focused() == "Button1",
          "after the start Edit1 holds %r and the focus is on %r" % (page.value("Edit1"), page.focused()))
    no_errors(page, "with a command kept")
    print("%s: Form1 stood at its places before the program; the command kept ran once it was ready" % ctx.engine)


# When the page's marks came, in ms from the navigation's start.
MARKS = "Object.fromEntries(performance.getEntriesByType('mark').map((mark) => [mark.name, mark.startTime]))"


def scenario_locale_later(ctx):
    """The first look into the locale's data, which holds the page up to
    15 ms, never stands between a module that has come and the program's
    start: it comes after the start then, and while the module is still on
    its way where it is."""
    import http.server
    sent = threading.Event()

    def module(handler):
        http.server.SimpleHTTPRequestHandler.do_GET(handler)
        handler.wfile.flush()
        sent.set()

    def script(handler):
        sent.wait(60)
        return False
    release = threading.Event()
    rows = [("the module there before the page's script", own_server(ctx, module, script_answer=script), True),
            ("the module held back", held_server(ctx, release), False)]
    for row, url, after in rows:
        driver = ctx.browser()
        page = Form1Page(driver, ctx.work, ctx.reference)
        driver.start(url)
        wait("the locale looked up, " + row, lambda: "sailboat-separators" in page.eval(MARKS))
        if not after:
            release.set()
        page.wait_ready()
        marks = page.eval(MARKS)
        check((marks["sailboat-separators"] > marks["sailboat-main-done"]) == after,
              "with %s the locale was looked up at %.0f ms and the program ready at %.0f ms, done at %.0f ms"
              % (row, marks["sailboat-separators"], marks["sailboat-ready"], marks["sailboat-main-done"]))
        no_errors(page, "with " + row)
    print("%s: the locale was looked up after the start where the module had come, before it where not" % ctx.engine)


def own_server(ctx, module_answer, before_stop=lambda: None, script_answer=lambda handler: False):
    """A server of the page's folder of the scenario's own, which stops with
    it: module_answer(handler) answers a request for the module, and
    script_answer(handler) one for the page's script, or each gives False
    to have it served as any file. Returns the page's address."""
    import http.server
    site = ctx.site

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *arguments, **keywords):
            super().__init__(*arguments, directory=site, **keywords)

        def do_GET(self):
            answers = {"/sailboat.wasm": module_answer, "/sailboat-page.js": script_answer}
            answer = next((answer for path, answer in answers.items() if self.path.startswith(path)), None)
            try:
                if answer is None or answer(self) is False:
                    super().do_GET()
            except (BrokenPipeError, ConnectionResetError):
                pass  # a browser that went on, or was closed, took no more

        def log_message(self, *arguments):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()

    class Stopper:
        def terminate(self):
            before_stop()
            server.shutdown()

        def wait(self):
            server.server_close()
    ctx.servers.append(Stopper())
    return "http://127.0.0.1:%d/" % server.server_address[1]


def cut_off_server(ctx, module):
    """A server of the page's folder that sends half of the module after
    promising all of it, and closes the connection. Returns the page's
    address."""
    def answer(handler):
        handler.send_response(200)
        handler.send_header("Content-Type", "application/wasm")
        handler.send_header("Content-Length", str(len(module)))
        handler.send_header("Cache-Control", "no-store")
        handler.end_headers()
        handler.wfile.write(module[:len(module) // 2])
        handler.wfile.flush()
        handler.close_connection = True
    return own_server(ctx, answer)

def scenario_tree(ctx):
    """The accessibility tree as a screen reader gets it: every control once,
    with its role and the desktop's name, before and after a command and
    with the dialog."""
    page = ctx.page(accessible=True)
    page.wait_ready()
    expected = [("image", "Область рисования")]
    for name in TAB_ORDER:
        control = CONTROLS[name]
        expected.append(("textbox" if control["Class"] == "TEdit" else "button",
                         control.get("AccessibleName") or control.get("Caption")))
    named = lambda: sorted((role, name) for role, name, _ in page.driver.controls())  # noqa: E731
    last = [None]

    def holds(wanted):
        last[0] = named()
        return last[0] == sorted(wanted)
    try:
        wait("the tree at the start", lambda: holds(expected))
    except Failure:
        raise Failure("the tree holds %r, expected %r" % (last[0], expected))
    print("%s: the tree at start: %s" % (ctx.engine, json.dumps(page.driver.controls(), ensure_ascii=False)))
    page.command([("Edit1", "1")], "Button1")
    page.expect_picture("linux-scale.png", "scale")
    with open(os.path.join(ctx.reference, "description-scale"), encoding="utf-8") as file:
        description = file.read().strip()
    images = lambda: [d for role, _, d in page.driver.controls() if role == "image"]  # noqa: E731
    try:
        wait("the image described", lambda: images() == [description])
    except Failure:
        raise Failure("after a command the image is described as %r" % images())
    check(named() == sorted(expected), "after a command the tree holds %r" % named())
    print("%s: after a command the image is described as the desktop describes it: %s" % (ctx.engine, description))
    page.type_into("Edit2", "abc")
    page.click("Button2")
    page.wait_dialog('"abc"')
    # The dialog is modal: the form behind it is out of reach.
    def dialog_alone():
        got = last[0] = named()
        return (("alertdialog", "sailboat") in got and ("button", "OK") in got and ("button", "Cancel") in got
                and ("image", "Error") in got and not any(role == "textbox" for role, _ in got))
    try:
        wait("the dialog alone in the tree", dialog_alone)
    except Failure:
        raise Failure("with the dialog the tree holds %r" % last[0])
    check(len([g for g in last[0] if g == ("button", "OK")]) == 1, "OK exists twice: %r" % last[0])
    print("%s: the tree: %s" % (ctx.engine, json.dumps(last[0], ensure_ascii=False)))


def axe(page):
    with open(os.path.join(os.environ["SAILBOAT_NPM_TOOLS"], "node_modules", "axe-core", "axe.min.js")) as file:
        source = file.read()
    page.eval("(() => { const s = document.createElement('script'); s.textContent = %s;"
              " document.head.append(s); return true; })()" % json.dumps(source))
    return page.eval("axe.run(document, {resultTypes: ['violations']}).then(r => r.violations.map(v => "
                     "[v.id, v.nodes.map(n => n.target.join(' '))]))")


def scenario_axe(ctx):
    """axe-core finds no violation, with Form1 and with the dialog open."""
    page = ctx.page()
    page.wait_ready()
    violations = axe(page)
    check(violations == [], "axe on Form1: %r" % violations)
    page.type_into("Edit2", "abc")
    page.click("Button2")
    page.wait_dialog('"abc"')
    violations = axe(page)
    check(violations == [], "axe with the dialog: %r" % violations)
    print("%s: axe-core finds no violation, with Form1 and with the dialog" % ctx.engine)


def scenario_touch(ctx):
    """A touch screen's taps: a tap in a box gives it the focus, a tap on a
    button runs its command, on a phone's column as on the wide form."""
    for width, height in ((390, 844), (1400, 1000)):
        driver = ctx.browser()
        if not driver.viewport(width, height, 1, mobile=width < 800):
            raise Skip("%s cannot be given a phone's viewport" % ctx.engine)
        page = Form1Page(driver, ctx.work, ctx.reference)
        driver.open(ctx.serve())
        page.wait_ready()
        driver.tap(*page.point("Edit2"))
        wait("a tap focusing Edit2", lambda: page.focused() == "Edit2")
        driver.type("abc")
        driver.tap(*page.point("Button2"))
        page.wait_dialog('"abc"')
        driver.tap(*page.eval("(() => { const r = [...document.querySelectorAll('dialog button')][0]"
                              ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()"))
        page.dialog_gone()
        no_errors(page, "after taps")
        print("%s: at %d x %d a tap focuses a box, runs a command and answers the dialog" % (ctx.engine, width, height))


SCENARIOS = {
    "form1": scenario_form1,
    "early": scenario_early,
    "locale-later": scenario_locale_later,
    "dialog": scenario_dialog,
    "keyboard": scenario_keyboard,
    "locale": scenario_locale,
    "input": scenario_input,
    "fast-clicks": scenario_fast_clicks,
    "clipboard": scenario_clipboard,
    "live": scenario_live,
    "narrow": scenario_narrow,
    "screens": scenario_screens,
    "zoom": scenario_zoom,
    "pinch": scenario_pinch,
    "dark": scenario_dark,
    "forced-colors": scenario_forced_colors,
    "text-size": scenario_text_size,
    "csp": scenario_csp,
    "preload-cached": scenario_preload_cached,
    "offline": scenario_offline,
    "offline-mend": scenario_offline_mend,
    "offline-lost": scenario_offline_lost,
    "offline-heal": scenario_offline_heal,
    "short-storage": scenario_short_storage,
    "update": scenario_update,
    "install": scenario_install,
    "one-file": scenario_one_file,
    "no-script": scenario_no_script,
    "progress": scenario_progress,
    "tree": scenario_tree,
    "axe": scenario_axe,
    "touch": scenario_touch,
}


def main():
    if sys.argv[1:] == ["--list"]:
        print(" ".join(SCENARIOS))
        return 0
    engine, name = sys.argv[1], sys.argv[2]
    ctx = Context(engine, name)
    try:
        SCENARIOS[name](ctx)
    except Skip as skip:
        print("SKIP: %s in %s: %s" % (name, engine, skip))
        return 77
    except Failure as failure:
        print("FAIL: %s in %s: %s" % (name, engine, failure))
        return 1
    finally:
        ctx.close()
    print("PASS: %s in %s" % (name, engine))
    return 0


if __name__ == "__main__":
    sys.exit(main())
