#include "ParseReal.h"

#include "Exceptions.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t MaxTextLength = 255;
constexpr int SplitExponent = 306;
constexpr int FirstInfinitePower = 309;
// Exponents are read saturating at this magnitude: anything larger has the
// same outcome (overflow or zero) for every mantissa a text can hold.
constexpr std::int64_t ExponentCap = 1'000'000'000;

[[noreturn]] void Fail(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 22);
    message += '"';
    message += text;
    message += "\" is an invalid float";
    throw EConvertError(message);
}

// Powers of ten built from 1 by repeated multiplication, each product rounded
// to double as it is formed; entry 309 and above would be infinite.
const std::array<double, FirstInfinitePower>& PowersOfTen()
{
    static const std::array<double, FirstInfinitePower> powers = [] {
        std::array<double, FirstInfinitePower> table{};
        double power = 1.0;
        for (int i = 0; i < FirstInfinitePower; ++i) {
            table[static_cast<std::size_t>(i)] = power;
            power *= 10.0;
        }
        return table;
    }();
    return powers;
}

double Multiply(double value, double factor)
{
    const double product = value * factor;
    if (std::isinf(product))
        throw EOverflow();
    return product;
}

double ApplyExponent(double value, std::int64_t exponent)
{
    const auto& powers = PowersOfTen();
    if (exponent >= 0) {
        if (exponent > SplitExponent) {
            value = Multiply(value, powers[SplitExponent]);
            exponent -= SplitExponent;
        }
        if (exponent >= FirstInfinitePower)
            throw EOverflow();
        return Multiply(value, powers[static_cast<std::size_t>(exponent)]);
    }
    // Dividing can only shrink the value, so it never overflows: once the
    // remaining power is out of reach the quotient has already reached zero.
    std::int64_t magnitude = -exponent;
    while (magnitude > SplitExponent && value != 0.0) {
        value /= powers[SplitExponent];
        magnitude -= SplitExponent;
    }
    if (value == 0.0)
        return value;
    return value / powers[static_cast<std::size_t>(magnitude)];
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Runs the conversion on a sequence of characters (bytes of an ASCII text,
// or decoded code points) whose separators have been checked. The decimal
// point, the first separator, is told apart by its position, so the text
// itself is never changed.
template <class Char> double Convert(std::string_view text, const Char* chars, std::size_t size, std::size_t point)
{
    const auto isPoint = [point](std::size_t i) { return i == point; };
    const auto at = [chars](std::size_t i) { return static_cast<char32_t>(chars[i]); };

    std::size_t begin = 0;
    std::size_t end = size;
    while (begin < end && !isPoint(begin) && at(begin) <= 32)
        ++begin;
    while (end > begin && !isPoint(end - 1) && at(end - 1) <= 32)
        --end;
    if (end - begin > MaxTextLength)
        Fail(text);

    std::size_t pos = begin;
    bool negative = false;
    if (pos < end && !isPoint(pos) && (at(pos) == U'+' || at(pos) == U'-')) {
        negative = at(pos) == U'-';
        ++pos;
    }

    double value = 0.0;
    std::size_t mantissaDigits = 0;
    std::int64_t fractionDigits = 0;
    for (; pos < end && !isPoint(pos) && IsDigit(at(pos)); ++pos) {
        value = value * 10.0 + static_cast<double>(at(pos) - U'0');
        ++mantissaDigits;
    }
    if (pos < end && isPoint(pos)) {
        ++pos;
        for (; pos < end && !isPoint(pos) && IsDigit(at(pos)); ++pos) {
            value = value * 10.0 + static_cast<double>(at(pos) - U'0');
            ++mantissaDigits;
            ++fractionDigits;
        }
    }
    if (mantissaDigits == 0)
        Fail(text);

    std::int64_t writtenExponent = 0;
    if (pos < end && !isPoint(pos) && (at(pos) == U'E' || at(pos) == U'e')) {
        ++pos;
        bool exponentNegative = false;
        if (pos < end && !isPoint(pos) && (at(pos) == U'+' || at(pos) == U'-')) {
            exponentNegative = at(pos) == U'-';
            ++pos;
        }
        if (pos >= end || isPoint(pos) || !IsDigit(at(pos)))
            Fail(text);
        for (; pos < end && !isPoint(pos) && IsDigit(at(pos)); ++pos) {
            writtenExponent = writtenExponent * 10 + static_cast<std::int64_t>(at(pos) - U'0');
            if (writtenExponent > ExponentCap)
                writtenExponent = ExponentCap;
        }
        if (exponentNegative)
            writtenExponent = -writtenExponent;
    }
    if (pos != end)
        Fail(text);

    if (negative)
        value = -value;
    // A zero mantissa is zero whatever the exponent, keeping its sign.
    if (value == 0.0)
        return value;
    return ApplyExponent(value, writtenExponent - fractionDigits);
}

bool IsAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Where an ASCII text holds c, or npos; a code point beyond ASCII is in no
// such text.
std::size_t FindAscii(std::string_view text, char32_t c)
{
    return c < 0x80 ? text.find(static_cast<char>(c)) : std::string_view::npos;
}

} // namespace

double ParseReal(std::string_view text, const TFormatSettings& settings)
{
    const char32_t separator = settings.DecimalSeparator;
    const char32_t thousands = settings.ThousandSeparator;

    // An ASCII text is its own sequence of code points and needs no decoding.
    if (IsAscii(text)) {
        if (thousands != separator && FindAscii(text, thousands) != std::string_view::npos)
            Fail(text);
        if (separator != U'.' && text.find('.') != std::string_view::npos)
            Fail(text);
        const std::size_t point = std::min(FindAscii(text, separator), text.size());
        return Convert(text, reinterpret_cast<const unsigned char*>(text.data()), text.size(), point);
    }

    thread_local std::vector<char32_t> chars;
    DecodeUtf8(text, chars);
    std::size_t point = chars.size();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (thousands != separator && c == thousands)
            Fail(text);
        if (separator != U'.' && c == U'.')
            Fail(text);
        if (point == chars.size() && c == separator)
            point = i;
    }
    return Convert(text, chars.data(), chars.size(), point);
}
