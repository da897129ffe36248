#pragma once

#include "FormatSettings.h"

#include <string_view>

// Converts a UTF-8 text to a double using the given separators. Throws
// EConvertError with the message "<text>" is an invalid float for a text that
// is not a number, and EOverflow for a number beyond the double range.
double ParseReal(std::string_view text, const TFormatSettings& settings);
