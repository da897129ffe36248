#include "Colors.h"

TColor SystemColorToRGB(TColor color, TColor windowBackground)
{
    switch (color) {
    case clBtnFace:
    case clForm:
        return windowBackground;
    // The desktop has no caption gradients, so these are the classic values.
    case clGradientActiveCaption:
        return RGBToColor(185, 209, 234);
    case clGradientInactiveCaption:
        return RGBToColor(215, 228, 242);
    default:
        return IsSystemColor(color) ? windowBackground : color & 0xFFFFFFu;
    }
}
