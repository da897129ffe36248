#!/usr/bin/python3
"""Form1's layout as shell variables, for the scripts that source lib.sh:
FORM1_LEFT, FORM1_TOP, FORM1_WIDTH and FORM1_HEIGHT, and for each control
NAME_X, NAME_Y, NAME_W and NAME_H, from resources/layouts/Form1.json."""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
with open(os.path.join(ROOT, "resources", "layouts", "Form1.json"), encoding="utf-8") as file:
    layout = json.load(file)
print("FORM1_LEFT=%d FORM1_TOP=%d FORM1_WIDTH=%d FORM1_HEIGHT=%d"
      % (layout["Left"], layout["Top"], layout["ClientWidth"], layout["ClientHeight"]))
for control in layout["Controls"]:
    print("%(Name)s_X=%(Left)d %(Name)s_Y=%(Top)d %(Name)s_W=%(Width)d %(Name)s_H=%(Height)d" % control)
