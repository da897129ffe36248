#pragma once

#include <cstdint>
#include <string_view>

// Converts a UTF-8 text to a signed 32-bit integer, or throws EConvertError
// with the message "<text>" is an invalid integer. Accepts leading blanks and
// tabs, a sign and the radix prefixes $, x, X, 0x, 0X (hexadecimal), % (binary)
// and & (octal).
std::int32_t ParseInteger(std::string_view text);
