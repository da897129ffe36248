// Every text is converted, under one of several locales' separators, by the
// product and by a reference written straight from the input rules: digit by
// digit accumulation, then powers of ten built by repeated multiplication and
// split at 10^306. Both must give the same double, bit for bit and sign of
// zero included, or the same failure. Where the value is formed by exact
// steps it must also equal what std::from_chars reads.
#include "Exceptions.h"
#include "FuzzSupport.h"
#include "ParseReal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>

namespace {

struct TLocale {
    TFormatSettings Settings;
    const char* Decimal;   // the separators in UTF-8
    const char* Thousands;
};

// The first input byte picks one: English, German, Russian (no-break space
// between thousands), Arabic (separators beyond ASCII), one locale whose two
// separators coincide, and one that groups thousands with a plain blank.
const TLocale Locales[] = {
    {{U'.', U','}, ".", ","},
    {{U',', U'.'}, ",", "."},
    {{U',', U'\u00A0'}, ",", "\u00A0"},
    {{U'\u066B', U'\u066C'}, "\u066B", "\u066C"},
    {{U'.', U'.'}, ".", "."},
    {{U',', U' '}, ",", " "},
};

enum class TFailure { Convert, Overflow };
using TOutcome = std::variant<double, TFailure>;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 10^n built from 1 by repeated multiplication; infinite once it overflows.
double Power(std::int64_t n)
{
    double power = 1.0;
    for (std::int64_t i = 0; i < n && !std::isinf(power); ++i)
        power *= 10.0;
    return power;
}

TOutcome ReferenceParseReal(const std::string& text, const TLocale& locale)
{
    const std::string decimal = locale.Decimal;
    const std::string thousands = locale.Thousands;
    if (thousands != decimal && text.find(thousands) != std::string::npos)
        return TFailure::Convert;
    if (decimal != "." && text.find('.') != std::string::npos)
        return TFailure::Convert;

    // The separators are whole characters, so a byte search finds the first
    // one; from here on the text is a list of bytes with the decimal point as
    // one item of its own.
    const std::size_t pointAt = text.find(decimal);
    std::string chars;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == pointAt) {
            chars += 'P';
            i += decimal.size() - 1;
        } else if (text[i] == 'P') {
            chars += '?';
        } else {
            chars += text[i];
        }
    }
    std::size_t begin = 0;
    std::size_t end = chars.size();
    while (begin < end && static_cast<unsigned char>(chars[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(chars[end - 1]) <= 32)
        --end;
    chars = chars.substr(begin, end - begin);
    // Bytes beyond ASCII that are not the point fail below, so counting bytes
    // counts the characters of every text that can succeed.
    if (chars.size() > 255)
        return TFailure::Convert;

    std::size_t i = 0;
    bool negative = false;
    if (i < chars.size() && (chars[i] == '+' || chars[i] == '-'))
        negative = chars[i++] == '-';
    double value = 0.0;
    int digits = 0;
    std::int64_t fraction = 0;
    for (; i < chars.size() && IsDigit(chars[i]); ++i, ++digits)
        value = value * 10.0 + (chars[i] - '0');
    if (i < chars.size() && chars[i] == 'P')
        for (++i; i < chars.size() && IsDigit(chars[i]); ++i, ++digits, ++fraction)
            value = value * 10.0 + (chars[i] - '0');
    if (digits == 0)
        return TFailure::Convert;
    std::int64_t exponent = 0;
    if (i < chars.size() && (chars[i] == 'e' || chars[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < chars.size() && (chars[i] == '+' || chars[i] == '-'))
            exponentNegative = chars[i++] == '-';
        if (i == chars.size() || !IsDigit(chars[i]))
            return TFailure::Convert;
        // Past a trillion every exponent has the same outcome.
        for (; i < chars.size() && IsDigit(chars[i]); ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (chars[i] - '0'), 1'000'000'000'000);
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != chars.size())
        return TFailure::Convert;

    if (negative)
        value = -value;
    if (value == 0.0)
        return value;
    std::int64_t scale = exponent - fraction;
    if (scale > 306) {
        value *= Power(306);
        if (std::isinf(value))
            return TFailure::Overflow;
        scale -= 306;
    }
    if (scale >= 0) {
        value *= Power(scale);
        if (std::isinf(value))
            return TFailure::Overflow;
        return value;
    }
    while (scale < -306 && value != 0.0) {
        value /= Power(306);
        scale += 306;
    }
    if (value == 0.0)
        return value;
    return value / Power(-scale);
}

// For a strict number text (sign, digits, point, digits, exponent, nothing
// else) whose value is formed by exact steps (at most 15 significant digits,
// decimal exponent within 22 either way), the same text as std::from_chars
// reads it.
bool ExactlyFormed(const std::string& text, const std::string& decimal, std::string& dotted)
{
    if (decimal != "." && text.find('.') != std::string::npos)
        return false;
    std::string plain = text;
    const std::size_t point = plain.find(decimal);
    if (point != std::string::npos)
        plain.replace(point, decimal.size(), ".");
    std::size_t i = plain[0] == '-' || plain[0] == '+' ? 1 : 0;
    int digits = 0;
    int fraction = 0;
    int significant = 0;
    bool afterPoint = false;
    for (; i < plain.size(); ++i) {
        if (IsDigit(plain[i])) {
            ++digits;
            fraction += afterPoint;
            if (significant > 0 || plain[i] != '0')
                ++significant;
        } else if (plain[i] == '.' && !afterPoint) {
            afterPoint = true;
        } else {
            break;
        }
    }
    if (digits == 0 || significant > 15)
        return false;
    long exponent = 0;
    if (i < plain.size()) {
        if (plain[i] != 'e' && plain[i] != 'E')
            return false;
        ++i;
        const bool negative = i < plain.size() && plain[i] == '-';
        if (i < plain.size() && (plain[i] == '-' || plain[i] == '+'))
            ++i;
        if (i == plain.size() || plain.size() - i > 6)
            return false;
        for (; i < plain.size(); ++i) {
            if (!IsDigit(plain[i]))
                return false;
            exponent = exponent * 10 + (plain[i] - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    if (exponent - fraction < -22 || exponent - fraction > 22 || text.size() > 255)
        return false;
    dotted = plain.substr(plain[0] == '+' ? 1 : 0);
    return true;
}

std::string Describe(const TOutcome& outcome)
{
    if (const double* value = std::get_if<double>(&outcome)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", *value);
        return buffer;
    }
    return std::get<TFailure>(outcome) == TFailure::Convert ? "invalid float" : "overflow";
}

bool Same(const TOutcome& a, const TOutcome& b)
{
    if (a.index() != b.index())
        return false;
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return std::get<TFailure>(a) == std::get<TFailure>(b);
}

void Check(const std::string& text, const TLocale& locale)
{
    TOutcome product = TFailure::Convert;
    try {
        product = ParseReal(fuzz::ExactText(text).View(), locale.Settings);
    } catch (const EConvertError& e) {
        if (e.Message() != "\"" + text + "\" is an invalid float")
            fuzz::Violation(text, "wrong message");
    } catch (const EOverflow& e) {
        if (std::string(e.what()) != "Floating point overflow")
            fuzz::Violation(text, "wrong overflow message");
        product = TFailure::Overflow;
    } catch (...) {
        fuzz::Violation(text, "unexpected exception");
    }

    const TOutcome expected = ReferenceParseReal(text, locale);
    if (!Same(product, expected))
        fuzz::Violation(text, "gives " + Describe(product) + ", the reference " + Describe(expected));

    std::string dotted;
    if (!text.empty() && ExactlyFormed(text, locale.Decimal, dotted)) {
        double value = 0;
        const auto [end, error] = std::from_chars(dotted.data(), dotted.data() + dotted.size(), value);
        if (error != std::errc() || end != dotted.data() + dotted.size())
            fuzz::Violation(text, "std::from_chars rejects the reference text");
        if (!Same(product, value))
            fuzz::Violation(text, "gives " + Describe(product) + ", std::from_chars " + Describe(value));
    }
}

// A number text built from the input: a sign, up to 19 chosen digits with the
// decimal point anywhere among them or none, and an exponent drawn either
// from the whole range or from the places where the rules change: around the
// split of the power of ten at 10^306 either way, the subnormal results near
// 10^-308 and below, and the edge of overflow. A plain text reaches these
// only by chance.
std::string StructuredText(fuzz::TReader& reader, const TLocale& locale)
{
    const auto shape = reader.Take<std::uint8_t>();
    std::string text;
    if ((shape & 3) == 1)
        text += '+';
    else if ((shape & 3) == 2)
        text += '-';
    const int count = 1 + reader.Take<std::uint8_t>() % 19;
    const int point = reader.Take<std::uint8_t>() % (count + 2);
    for (int i = 0; i < count; ++i) {
        if (i == point)
            text += locale.Decimal;
        text += static_cast<char>('0' + reader.Take<std::uint8_t>() % 10);
    }
    if (point == count)
        text += locale.Decimal;
    // The decimal exponent that is applied is the written one less the
    // digits after the point, so the places below are aimed at that one.
    const int fraction = point <= count ? count - point : 0;
    const int drawn = reader.Take<std::uint16_t>();
    const int sign = drawn & 1 ? -1 : 1;
    int applied = 0;
    switch ((shape >> 2) & 3) {
    case 0: // anywhere
        applied = sign * (drawn >> 1) % 1000;
        break;
    case 1: // just either side of the split, either way
        applied = sign * (302 + (drawn >> 1) % 10);
        break;
    case 2: // subnormal results
        applied = -(300 + (drawn >> 1) % 48);
        break;
    default: // the edge of overflow
        applied = 290 + (drawn >> 1) % 40;
        break;
    }
    const int exponent = applied + fraction;
    text += shape & 16 ? 'E' : 'e';
    if (exponent >= 0 && shape & 32)
        text += '+';
    text += std::to_string(exponent);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::CountExecution();
    if (size == 0)
        return 0;
    const TLocale& locale = Locales[(data[0] & 0x7F) % (sizeof Locales / sizeof Locales[0])];
    if (data[0] & 0x80) {
        fuzz::TReader reader(data + 1, size - 1);
        Check(StructuredText(reader, locale), locale);
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Check(text, locale);
    // The same text with leading zeros (after its sign) up to either side of
    // the length limit; a separator beyond ASCII takes two bytes for one
    // character.
    if (text.size() < 255) {
        const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
        for (const std::size_t length : {255, 256, 257})
            Check(text.substr(0, sign) + std::string(length - text.size(), '0') + text.substr(sign), locale);
    }
    return 0;
}
