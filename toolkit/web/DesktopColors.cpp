#include "DesktopColors.h"

#include "TDom.h"

// A page has no caption gradients. Where the browser forces its colours,
// the labels and edit boxes take its caption colours, as a Windows program
// takes the system's under high contrast; elsewhere they keep the fixed
// values that the Linux build shows.
std::optional<TColor> DesktopColor(TColor systemColor)
{
    if (!TDom::ForcedColors())
        return std::nullopt;
    switch (systemColor) {
    case clGradientActiveCaption:
        return TDom::SystemColor("ActiveCaption");
    case clGradientInactiveCaption:
        return TDom::SystemColor("InactiveCaption");
    default:
        return std::nullopt;
    }
}

bool DesktopHighContrast() { return TDom::ForcedColors(); }
