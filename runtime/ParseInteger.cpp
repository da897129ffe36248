#include "ParseInteger.h"

#include "Exceptions.h"
#include "Utf8.h"

#include <string>

namespace {

constexpr std::size_t MaxTextLength = 255;

[[noreturn]] void Fail(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 24);
    message += '"';
    message += text;
    message += "\" is an invalid integer";
    throw EConvertError(message);
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 99;
}

} // namespace

std::int32_t ParseInteger(std::string_view text)
{
    // Only ASCII can form a number, so counting code points matters only for
    // telling the length rule apart from the digit rule; both fail alike.
    if (text.size() > MaxTextLength && CountCodePoints(text) > MaxTextLength)
        Fail(text);

    std::size_t pos = 0;
    const std::size_t end = text.size();
    while (pos < end && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;

    bool negative = false;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    unsigned radix = 10;
    if (pos < end) {
        const char c = text[pos];
        if (c == '$' || c == 'x' || c == 'X') {
            radix = 16;
            ++pos;
        } else if (c == '0' && pos + 1 < end && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
            radix = 16;
            pos += 2;
        } else if (c == '%') {
            radix = 2;
            ++pos;
        } else if (c == '&') {
            radix = 8;
            ++pos;
        }
    }

    while (pos + 1 < end && text[pos] == '0')
        ++pos;
    if (pos >= end)
        Fail(text);

    // A decimal text must name a value inside the 32-bit range; the other
    // radices are bit patterns and may use all 32 bits.
    const std::uint64_t limit = radix != 10 ? 0xFFFFFFFFull : negative ? 2147483648ull : 2147483647ull;
    std::uint64_t value = 0;
    for (; pos < end; ++pos) {
        const int digit = DigitValue(text[pos]);
        if (digit >= static_cast<int>(radix))
            Fail(text);
        value = value * radix + static_cast<unsigned>(digit);
        if (value > limit)
            Fail(text);
    }

    const std::uint64_t bits = negative ? 0 - value : value;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}
