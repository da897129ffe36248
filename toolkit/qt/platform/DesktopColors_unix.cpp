#include "DesktopColors.h"

// Unix desktops have no caption gradients or other system colours of their
// own beyond the palette that Qt already reads.
std::optional<TColor> DesktopColor(TColor) { return std::nullopt; }

// A high-contrast theme on a Unix desktop is a palette, which Qt follows.
bool DesktopHighContrast() { return false; }
