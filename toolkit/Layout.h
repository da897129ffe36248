#pragma once

#include "Colors.h"

#include <string>
#include <string_view>
#include <vector>

// A window's layout as the program's resources describe it: the form and
// every control on it, in the layout's order. Both widget sets build their
// windows from it.
struct TControlLayout {
    std::string Class;
    std::string Name;
    std::string Caption;
    std::string OnClick;
    std::string AccessibleName;
    TColor Color = clDefault;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    // -1 for a control that takes no keyboard focus.
    int TabOrder = -1;
    // The controls a label names, by name.
    std::vector<std::string> LabelFor;
};

struct TFormLayout {
    std::string Class;
    std::string Name;
    std::string Caption;
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    std::vector<TControlLayout> Controls;
};

// Reads a layout from its JSON text. A layout that is not valid JSON, lacks
// a position or size, or names an unknown colour is a programming error:
// std::logic_error, whose message names the layout by what.
TFormLayout ParseLayout(std::string_view json, const std::string& what);

// A colour as a layout names it: a system colour by its name, clDefault, or
// #RRGGBB.
TColor ParseLayoutColor(std::string_view text);

// The layout the program carries under a resource name, such as
// ":/sailboat/layouts/Form1.json"; an unknown name throws std::logic_error.
std::string_view LayoutResource(std::string_view name);
