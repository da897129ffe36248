#!/usr/bin/python3
"""Reads the program through AT-SPI as a screen reader does, and drives it
with xdotool: the accessible tree, the paint area's description after each
command, the events that announce it, and the order of the events on Tab.

Run inside a D-Bus session of its own: a11y.py PROGRAM WORK"""
import os
import subprocess
import sys
import time

import gi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi import bus_up  # noqa: E402
from form1 import CONTROLS, LAYOUT  # noqa: E402
gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

program, work = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    print(("ok: " if condition else "FAIL: ") + what, flush=True)
    if not condition:
        failures.append(what)


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(predicate, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.05)
        value = predicate()
        if value:
            return value
    return predicate()


bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

check(wait_for(bus_up), "the accessibility bus is up")

events = []


def record(event):
    try:
        source = event.source
        name = source.name
        role = source.getRoleName()
        description = source.description
    except Exception:
        name, role, description = "?", "?", ""
    events.append((event.type, role, name, event.detail1, description))


# The listeners are known before the program starts: it asks once at its
# start which events anyone listens to, and a listener that comes while it
# asks may never hear from it.
for kind in ("object:property-change:accessible-description", "object:property-change:accessible-name",
             "object:state-changed:showing", "focus:", "object:state-changed:focused", "object:text-caret-moved",
             "object:text-selection-changed"):
    pyatspi.Registry.registerEventListener(record, kind)

env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
app_log = open(os.path.join(work, "app.log"), "w")
app = subprocess.Popen([program], env=env, stdout=app_log, stderr=subprocess.STDOUT)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and child.name == "sailboat":
            return child
    return None


def walk(node, depth=0, out=None):
    out = [] if out is None else out
    out.append((depth, node))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1, out)
    return out


def by_name(tree, role, name):
    for _, node in tree:
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def relation_targets(node, relation):
    names = []
    for r in node.getRelationSet():
        if r.getRelationType() == relation:
            names += [r.getTarget(i).name for i in range(r.getNTargets())]
    return names


def xdo(*args):
    subprocess.run(["xdotool", *args], check=True)


def click(x, y):
    xdo("mousemove", str(x), str(y), "click", "1")


def type_into(x, y, text):
    click(x, y)
    xdo("key", "ctrl+a", "BackSpace")
    if text:
        xdo("type", "--delay", "10", text)


try:
    application = wait_for(find_app)
    check(application is not None, "the program is on the accessibility bus")
    if application is None:
        raise SystemExit(1)
    frame = wait_for(lambda: next((application.getChildAtIndex(i) for i in range(application.childCount)
                                   if application.getChildAtIndex(i).name == "Form1"), None))
    check(frame is not None and frame.getRoleName() == "frame",
          "Form1 is a frame (%s)" % (frame.getRoleName() if frame else None))
    tree = walk(frame)
    print("accessible tree of Form1:")
    for depth, node in tree:
        print("  " * depth + "%s \"%s\"" % (node.getRoleName(), node.name))

    paint = by_name(tree, "image", "Область рисования")
    check(paint is not None, "PaintBox1 is an image (graphic) named Область рисования")
    for label, edits in (("Коэффициент масштабирования", ["Коэффициент масштабирования"]),
                         ("Угол поворота", ["Угол поворота"]),
                         ("Координаты смещения", ["Координаты смещения: вправо", "Координаты смещения: вверх"])):
        node = by_name(tree, "label", label)
        check(node is not None, "label %s is in the tree" % label)
        if node is None:
            continue
        targets = relation_targets(node, pyatspi.RELATION_LABEL_FOR)
        check(targets == edits, "%s is label for %s (%s)" % (label, edits, targets))
        for edit in edits:
            box = by_name(tree, "text", edit)
            check(box is not None, "edit box %s is in the tree" % edit)
            if box is None:
                continue
            # A screen reader speaks a box by its label where it has one, so
            # only a box with a caption of its own is labelled by it; the two
            # boxes under one caption are told apart by their own names.
            labelled = relation_targets(box, pyatspi.RELATION_LABELLED_BY)
            expected = [label] if len(edits) == 1 else []
            check(labelled == expected, "%s is labelled by %s (%s)" % (edit, expected, labelled))

    def description():
        return paint.description if paint is not None else ""

    print("description at start: " + description())
    check(description() == "Область рисования пуста.", "blank at start")

    # A screen reader speaks a notification that appears, whatever has the
    # focus; the paint area's own description it reads only on the way there.
    def announcements():
        return [e for e in events if e[0] == "object:state-changed:showing" and e[1] == "notification" and e[3] == 1]

    def command(edits, button, expect_change=True, what=""):
        for (x, y), text in edits:
            type_into(LAYOUT["Left"] + x, LAYOUT["Top"] + y, text)
        pump(0.3)
        del events[:]
        click(LAYOUT["Left"] + button[0], LAYOUT["Top"] + button[1])
        wait_for(lambda: announcements(), 3 if expect_change else 1.5)
        pump(0.3)
        print("after %s: %s" % (what, description()))
        spoken = announcements()
        print("  announced: %s" % [(e[2], e[4][:40]) for e in spoken])
        if expect_change:
            check(len(spoken) == 1 and spoken[0][2] == "Область рисования" and spoken[0][4] == description(),
                  "%s announces the new description once (%d announcements)" % (what, len(spoken)))
        else:
            check(not spoken, "%s announces nothing" % what)
        return description()

    def middle(name):
        control = CONTROLS[name]
        return control["Left"] + control["Width"] // 2, control["Top"] + control["Height"] // 2
    SCALE = (middle("Edit1"), middle("Button1"))
    ROTATE = (middle("Edit2"), middle("Button2"))
    scale1 = command([(SCALE[0], "1")], SCALE[1], what="scale 1")
    check(scale1.startswith("Рамка и кораблик. Кораблик целиком внутри области рисования. Центр (200, 200). "
                            "Корпус: (50, 200), (105, 275), (250, 275), (275, 200)."), "scale 1 describes the boat")
    again = command([(SCALE[0], "1")], SCALE[1], what="scale 1 again")
    check(again == scale1, "the same picture, the same words")
    rotated = command([(ROTATE[0], "30")], ROTATE[1], what="rotate 30")
    check("Корпус: (70, 125), (81, 218), (206, 290), (265, 237)." in rotated, "rotate 30 gives the turned vertices")
    command([(SCALE[0], "1")], SCALE[1], what="scale 1 before -1")
    outside = command([(SCALE[0], " -1")], SCALE[1], what="scale -1")
    check("целиком вне области рисования" in outside, "scale -1 is wholly outside")
    command([(SCALE[0], "1")], SCALE[1], what="scale 1 before 4")
    cut = command([(SCALE[0], "4")], SCALE[1], what="scale 4")
    check("выходит за края области рисования: справа, снизу" in cut, "scale 4 is cut off right and below")

    # A failed command: the dialog, and no new description.
    before = description()
    for (x, y), text in [(SCALE[0], "abc")]:
        type_into(LAYOUT["Left"] + x, LAYOUT["Top"] + y, text)
    pump(0.3)
    del events[:]
    click(LAYOUT["Left"] + SCALE[1][0], LAYOUT["Top"] + SCALE[1][1])
    dialog = wait_for(lambda: next((application.getChildAtIndex(i) for i in range(application.childCount)
                                    if application.getChildAtIndex(i).name == "sailboat"), None))
    check(dialog is not None, "the error dialog is on the bus")
    if dialog is not None:
        print("dialog role: %s" % dialog.getRoleName())
        dialog_tree = walk(dialog)
        for depth, node in dialog_tree:
            print("  " * depth + "%s \"%s\"" % (node.getRoleName(), node.name))
        icon = next((n for _, n in dialog_tree if n.name == "Error"), None)
        check(icon is not None, "the dialog's icon is named Error")
        # What a screen reader speaks when an alert opens: its showing labels
        # that label nothing else. The message must be one of them, once.
        spoken = [n.name for _, n in dialog_tree
                  if n.getRoleName() in ("label", "static") and not n.getRelationSet()
                  and n.getState().contains(pyatspi.STATE_SHOWING)]
        print("dialog labels a screen reader reads: %s" % spoken)
        message = '"abc" is an invalid float.'
        check(len([name for name in spoken if name.startswith(message)]) == 1,
              "the message is read once when the dialog opens")
        check(spoken[:1] == ["Error"], "the kind of message is read first")
    pump(1.0)
    changed = announcements()
    check(not changed and description() == before, "a failed command announces nothing (%d announcements)" % len(changed))
    xdo("key", "Return")
    pump(0.5)

    # Tab from Button1 into Edit2: the focus must be reported before the
    # edit box's caret and selection.
    click(LAYOUT["Left"] + SCALE[0][0], LAYOUT["Top"] + SCALE[0][1])
    pump(0.3)
    for box in ("Угол поворота", "Координаты смещения: вправо"):
        del events[:]
        xdo("key", "Tab")
        xdo("key", "Tab")
        wait_for(lambda: [e for e in events if e[2] == box and e[0].startswith(("focus", "object:state-changed:focused"))], 3)
        pump(0.3)
        order = [(e[0], e[3]) for e in events if e[2] == box]
        print("Tab into %s: %s" % (box, order))
        # A screen reader takes the last of two focus reports and drops the
        # first as stale: one report, before the caret and the selection.
        gained = [i for i, (kind, detail) in enumerate(order) if kind == "object:state-changed:focused" and detail == 1]
        text_at = next((i for i, (kind, _) in enumerate(order) if kind.startswith("object:text-")), None)
        check(len(gained) == 1 and (text_at is None or gained[0] < text_at),
              "Tab into %s reports the focus once, before the caret (%d reports)" % (box, len(gained)))
finally:
    app.terminate()
    try:
        app.wait(5)
    except subprocess.TimeoutExpired:
        app.kill()
    bus.terminate()

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
