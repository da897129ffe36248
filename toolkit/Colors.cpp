#include "Colors.h"

#include "DesktopColors.h"

#include <algorithm>
#include <cmath>

TColor SystemColorToRGB(TColor color, TColor windowBackground)
{
    switch (color) {
    case clBtnFace:
    case clForm:
        return windowBackground;
    // Where the desktop has no caption gradients, these are the classic values.
    case clGradientActiveCaption:
        return DesktopColor(color).value_or(RGBToColor(185, 209, 234));
    case clGradientInactiveCaption:
        return DesktopColor(color).value_or(RGBToColor(215, 228, 242));
    default:
        return IsSystemColor(color) ? windowBackground : color & 0xFFFFFFu;
    }
}

namespace {

double Linear(std::uint8_t component)
{
    const double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(TColor rgb)
{
    return 0.2126 * Linear(Red(rgb)) + 0.7152 * Linear(Green(rgb)) + 0.0722 * Linear(Blue(rgb));
}

double ContrastRatio(TColor a, TColor b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor ReadableTextColor(TColor preferred, TColor background)
{
    constexpr double Readable = 4.5;
    if (ContrastRatio(preferred, background) >= Readable)
        return preferred;
    return ContrastRatio(clBlack, background) >= ContrastRatio(clWhite, background) ? clBlack : clWhite;
}
