#include "DesktopColors.h"

#include <windows.h>

std::optional<TColor> DesktopColor(TColor systemColor)
{
    if (!IsSystemColor(systemColor))
        return std::nullopt;
    // A COLORREF keeps red in its low byte, as a TColor does.
    const int index = static_cast<int>(systemColor & 0xFFu);
    if (GetSysColorBrush(index) == nullptr)
        return std::nullopt;
    return static_cast<TColor>(GetSysColor(index) & 0xFFFFFFu);
}
