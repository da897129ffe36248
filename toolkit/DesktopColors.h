#pragma once

#include "Colors.h"

#include <optional>

// The desktop's own value of a system colour, where the platform has one.
std::optional<TColor> DesktopColor(TColor systemColor);

// Whether the desktop is in a high-contrast mode, in which programs draw
// with the system colours alone instead of a visual style.
bool DesktopHighContrast();

// A system colour as this desktop shows it: its own caption gradients where
// it has them, else the toolkit's values.
inline TColor DesktopSystemColorToRGB(TColor color, TColor windowBackground)
{
    if (color == clGradientActiveCaption || color == clGradientInactiveCaption)
        if (const std::optional<TColor> own = DesktopColor(color))
            return *own;
    return SystemColorToRGB(color, windowBackground);
}
