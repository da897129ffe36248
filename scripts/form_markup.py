#!/usr/bin/python3
"""A form's elements as the page's widget set makes them, written out from
its layout file at the build, so that the browser shows the form before any
script has run; the program adopts them (toolkit/web/form.js).

    form_markup.py LAYOUT.json html     the form's elements, in the tab order
    form_markup.py LAYOUT.json css      their places and colours

The places are the layout's own where the view holds them all; in any other
view the style sheet lays the form out as the page's script will, compact
or in a column, from the script's own rules (formLayout in form.js)."""

import html
import json
import os
import re
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# The colours the toolkit gives the layout's named colours on the page.
COLORS = {"clGradientActiveCaption": "#B9D1EA", "clGradientInactiveCaption": "#D7E4F2"}
KINDS = {"TLabel": "label", "TEdit": "edit", "TButton": "button", "TPaintBox": "paintbox"}
MARGIN = 8


def ordered(controls):
    """The page's order, which is the tab order: each label just before the
    first box it names, then what takes no focus, the paint area last."""
    focusable = sorted((c for c in controls if "TabOrder" in c), key=lambda c: c["TabOrder"])
    placed, order = set(), []
    for control in focusable:
        for label in controls:
            if label["Name"] not in placed and label.get("LabelFor", [None])[0] == control["Name"]:
                order.append(label)
                placed.add(label["Name"])
        order.append(control)
        placed.add(control["Name"])
    rest = [c for c in controls if c["Name"] not in placed]
    return order + [c for c in rest if c["Class"] != "TPaintBox"] + [c for c in rest if c["Class"] == "TPaintBox"]


def element(control, controls):
    kind = KINDS[control["Class"]]
    name = control["Name"]
    common = 'class="control %s" data-name="%s"' % (kind, name)
    # The form starts with the focus on its first control, as the program
    # gives it: here the browser gives it as the page loads, so that a
    # screen reader says it with the page, and a student can type at once.
    if control.get("TabOrder") == min(c["TabOrder"] for c in controls if "TabOrder" in c):
        common += " autofocus"
    if kind == "label":
        targets = control.get("LabelFor", [])
        labelled = ' for="form-%s"' % targets[0] if len(targets) == 1 else ""
        return '<label %s%s>%s</label>' % (common, labelled, html.escape(control["Caption"]))
    if kind == "edit":
        label = next((c for c in controls if c.get("LabelFor") == [name]), None)
        named = control.get("AccessibleName")
        aria = ' aria-label="%s"' % html.escape(named) if named and (not label or label["Caption"] != named) else ""
        return ('<input %s id="form-%s" type="text" autocomplete="off" spellcheck="false" autocapitalize="off"'
                ' autocorrect="off" inputmode="text" enterkeyhint="done" maxlength="32767"%s>' % (common, name, aria))
    if kind == "button":
        return '<button %s type="button">%s</button>' % (common, html.escape(control["Caption"]))
    return ('<div %s><canvas width="%d" height="%d" role="img"></canvas><p class="hidden-text"></p></div>'
            % (common, control["Width"], control["Height"]))


def markup(layout):
    controls = layout["Controls"]
    inner = "\n".join("  " + element(c, controls) for c in ordered(controls))
    return '<div class="form prerendered" data-name="%s" data-caption="%s">\n%s\n</div>' % (
        layout["Name"], html.escape(layout["Caption"]), inner)


def compact_column(layout):
    """The compact layout's column as the page's own script lays it out
    (formLayout in toolkit/web/form.js): each control's offset from the
    column's left and its top, the column's width and height, and the
    layout's constants."""
    program = """
const form = require(process.argv[1]);
const layout = JSON.parse(require("fs").readFileSync(process.argv[2], "utf8"));
const controls = layout.Controls.map((c) => ({ kind: c.Class === "TPaintBox" ? "paintbox" : "control",
                                               bounds: [c.Left, c.Top, c.Width, c.Height] }));
// A view the compact layout takes with the whole picture in the box.
const result = form.formLayout([layout.Left, layout.Top, layout.ClientWidth, layout.ClientHeight], controls,
                               { width: layout.ClientWidth - 1, height: 2000 });
process.stdout.write(JSON.stringify({ result, constants: form.layoutConstants }));
"""
    answer = json.loads(subprocess.run(["node", "-e", program, os.path.join(ROOT, "toolkit", "web", "form.js"),
                                        layout["File"]], check=True, capture_output=True, text=True).stdout)
    result, constants = answer["result"], answer["constants"]
    if result["kind"] != "compact":
        return None
    places = result["places"]
    paint = next(i for i, c in enumerate(layout["Controls"]) if c["Class"] == "TPaintBox")
    column_x = places[paint][0] + places[paint][2] + constants["BESIDE"]
    others = [p for i, p in enumerate(places) if i != paint]
    offsets = {c["Name"]: (p[0] - column_x, p[1]) for c, p in zip(layout["Controls"], places) if c["Class"] != "TPaintBox"}
    width = max(p[0] + p[2] for p in others) - column_x
    height = result["free"][1] - constants["BESIDE"]
    return offsets, width, height, constants, layout["Controls"][paint]


def same_rules(layout_kind, selector):
    """The style sheet's rules of a layout kind (.form.compact, .form.narrow),
    for the page's own form before the script has named its layout."""
    with open(os.path.join(ROOT, "resources", "web", "sailboat.css"), encoding="utf-8") as file:
        sheet = file.read()
    rules = []
    for match in re.finditer(r"\.form\.%s([^{]*)\{([^}]*)\}" % layout_kind, sheet):
        rules.append("%s%s{%s}" % (selector, match.group(1), match.group(2)))
    return "\n".join(rules)


def style(layout):
    form = '.form[data-name="%s"]' % layout["Name"]
    rules = ["%s { --width: %dpx; --height: %dpx; }" % (form, layout["ClientWidth"], layout["ClientHeight"])]
    for c in layout["Controls"]:
        colors = ""
        if c.get("Color") in COLORS:
            colors = " --background: %s; --text: #000;" % COLORS[c["Color"]]
        rules.append('%s > [data-name="%s"] { --left: %dpx; --top: %dpx; --width: %dpx; --height: %dpx;%s }'
                     % (form, c["Name"], c["Left"], c["Top"], c["Width"], c["Height"], colors))
    # Before the script has laid the form out, the view's size alone
    # chooses its layout as the script does: the form's own, the compact
    # one or the column.
    early = "%s.prerendered:not([data-layout])" % form
    lowest = max(c["Top"] + c["Height"] for c in layout["Controls"])
    not_full = "(max-width: %.2fpx), (max-height: %.2fpx)" % (layout["ClientWidth"] - 0.02, lowest + MARGIN - 0.02)
    column = compact_column(layout)
    if column is None:
        rules.append("@media %s { %s { visibility: hidden; } }" % (not_full, early))
        return "\n".join(rules)
    offsets, width, height, k, paint = column
    m, beside, bar, smallest = k["MARGIN"], k["BESIDE"], k["BAR"], k["SMALLEST_VIEW"]
    beside_column = 2 * m + beside + width
    narrow_width, narrow_height = smallest + beside_column, max(height + m, smallest + 2 * m)
    compact = "(min-width: %dpx) and (min-height: %dpx)" % (narrow_width, narrow_height)
    # The paint area's box: the picture's size, with room for a scroll bar
    # where it scrolls, and no larger than the view leaves.
    down = "(max-height: %.2fpx)" % (paint["Height"] + 2 * m - 0.02)
    box = ["%s { --paint-width: min(%dpx, 100vw - %dpx); --paint-height: min(%dpx, 100vh - %dpx); }"
           % (early, paint["Width"], beside_column, paint["Height"], 2 * m)]
    box.append("@media (max-width: %.2fpx) { %s { --paint-height: min(%dpx, 100vh - %dpx); } }"
               % (paint["Width"] + beside_column - 0.02, early, paint["Height"] + bar, 2 * m))
    box.append("@media %s { %s { --paint-width: min(%dpx, 100vw - %dpx); --paint-height: min(%dpx, 100vh - %dpx); } }"
               % (down, early, paint["Width"] + bar, beside_column, paint["Height"], 2 * m))
    box.append("@media %s and (max-width: %.2fpx) { %s { --paint-height: min(%dpx, 100vh - %dpx); } }"
               % (down, paint["Width"] + bar + beside_column - 0.02, early, paint["Height"] + bar, 2 * m))
    places = ["%s { --place-width: 100vw; --place-height: 100vh; }" % early]
    places.append('%s > [data-name="%s"] { --place-left: %dpx; --place-top: %dpx; --place-width: var(--paint-width);'
                  ' --place-height: var(--paint-height); }' % (early, paint["Name"], m, m))
    for name, (dx, top) in offsets.items():
        places.append('%s > [data-name="%s"] { --place-left: calc(var(--paint-width) + %dpx); --place-top: %dpx; }'
                      % (early, name, m + beside + dx, top))
    rules.append("@media %s {\n@media %s {\n%s\n%s\n%s\n}\n@media not all and %s {\n%s\n}\n}" % (
        not_full, compact, "\n".join(box), "\n".join(places), same_rules("compact", early), compact,
        same_rules("narrow", early)))
    return "\n".join(rules)


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        layout = json.load(file)
    layout["File"] = sys.argv[1]
    sys.stdout.write((markup if sys.argv[2] == "html" else style)(layout) + "\n")


if __name__ == "__main__":
    main()
