#include "Utf8.h"

namespace {

// Decodes one code point at text[pos] and advances pos past it.
char32_t DecodeOne(std::string_view text, std::size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return InvalidCodePoint;
    }
    if (pos + length > text.size()) {
        ++pos;
        return InvalidCodePoint;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return InvalidCodePoint;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return InvalidCodePoint;
    }
    pos += length;
    return value;
}

} // namespace

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out)
{
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size())
        out.push_back(DecodeOne(text, pos));
}

std::size_t CountCodePoints(std::string_view text)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        DecodeOne(text, pos);
        ++count;
    }
    return count;
}
