#!/usr/bin/python3
"""A form's elements as the page's widget set makes them, written out from
its layout file at the build, so that the browser shows the form before any
script has run; the program adopts them (toolkit/web/form.js).

    form_markup.py LAYOUT.json html     the form's elements, in the tab order
    form_markup.py LAYOUT.json css      their places and colours

The places are the layout's own, where the view holds them all; in any other
view the form stays out of sight until the script has laid it out."""

import html
import json
import sys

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
    if kind == "label":
        targets = control.get("LabelFor", [])
        labelled = ' for="form-%s"' % targets[0] if len(targets) == 1 else ""
        return '<label %s%s elementtiming="sailboat-form">%s</label>' % (common, labelled, html.escape(control["Caption"]))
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


def style(layout):
    form = '.form[data-name="%s"]' % layout["Name"]
    rules = ["%s { --width: %dpx; --height: %dpx; }" % (form, layout["ClientWidth"], layout["ClientHeight"])]
    for c in layout["Controls"]:
        colors = ""
        if c.get("Color") in COLORS:
            colors = " --background: %s; --text: #000;" % COLORS[c["Color"]]
        rules.append('%s > [data-name="%s"] { --left: %dpx; --top: %dpx; --width: %dpx; --height: %dpx;%s }'
                     % (form, c["Name"], c["Left"], c["Top"], c["Width"], c["Height"], colors))
    # Where the view does not hold the form's own layout the script lays it
    # out another way; until then the form is out of sight, not misplaced.
    lowest = max(c["Top"] + c["Height"] for c in layout["Controls"])
    rules.append("@media (max-width: %.2fpx), (max-height: %.2fpx) { %s.prerendered:not([data-layout]) "
                 "{ visibility: hidden; } }" % (layout["ClientWidth"] - 0.02, lowest + MARGIN - 0.02, form))
    return "\n".join(rules)


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        layout = json.load(file)
    sys.stdout.write((markup if sys.argv[2] == "html" else style)(layout) + "\n")


if __name__ == "__main__":
    main()
