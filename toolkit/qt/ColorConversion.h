#pragma once

#include "Colors.h"

#include <QColor>

inline QColor ToQColor(TColor rgb) { return QColor(Red(rgb), Green(rgb), Blue(rgb)); }

inline TColor FromQColor(const QColor& color)
{
    return RGBToColor(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                      static_cast<std::uint8_t>(color.blue()));
}
