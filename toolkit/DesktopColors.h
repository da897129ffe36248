#pragma once

#include "Colors.h"

#include <optional>

// The desktop's own value of a system colour, where the platform has one.
std::optional<TColor> DesktopColor(TColor systemColor);
