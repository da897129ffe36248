#pragma once

#include <string_view>
#include <vector>

// A code point that no valid UTF-8 text holds; a byte that does not start a
// well-formed sequence decodes to it, so it matches no digit or separator.
inline constexpr char32_t InvalidCodePoint = 0xFFFFFFFFu;

// Appends the code points of text to out (cleared first).
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

// The number of code points in text, counting each malformed byte as one.
std::size_t CountCodePoints(std::string_view text);
