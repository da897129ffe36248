// A conversion either yields a finite value or fails with the exact
// invalid-float message or with "Floating point overflow". Where the value is
// formed by exact steps (at most 15 significant digits, decimal exponent
// within 22 either way) it equals what std::from_chars reads.
#include "Exceptions.h"
#include "ParseReal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Violation(const std::string& text, const char* what)
{
    std::fprintf(stderr, "property violated for \"%s\": %s\n", text.c_str(), what);
    std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// For a strict number text (sign, digits, separator, digits, exponent, no
// blanks) with exact steps, gives the same text with "." for from_chars.
bool ExactlyFormed(const std::string& text, char separator, std::string& dotted)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    int digits = 0;
    int fraction = 0;
    bool point = false;
    bool significant = false;
    int significantDigits = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++digits;
            if (point)
                ++fraction;
            significant = significant || c != '0';
            if (significant)
                ++significantDigits;
        } else if (c == separator && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0 || significantDigits > 15)
        return false;
    long exponent = 0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E')
            return false;
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            negative = text[i++] == '-';
        if (i == text.size() || text.size() - i > 6)
            return false;
        for (; i < text.size(); ++i) {
            if (!IsDigit(text[i]))
                return false;
            exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    const long decimalExponent = exponent - fraction;
    if (decimalExponent < -22 || decimalExponent > 22 || text.size() > 255)
        return false;
    dotted = text.substr(text[0] == '+' ? 1 : 0);
    for (char& c : dotted)
        if (c == separator)
            c = '.';
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the locale: "." with "," or "," with ".".
    const bool comma = (data[0] & 1) != 0;
    const TFormatSettings settings = comma ? TFormatSettings{U',', U'.'} : TFormatSettings{U'.', U','};
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    bool converted = false;
    double value = 0;
    try {
        value = ParseReal(text, settings);
        converted = true;
        if (!std::isfinite(value))
            Violation(text, "not finite");
    } catch (const EConvertError& e) {
        if (e.Message() != "\"" + text + "\" is an invalid float")
            Violation(text, "wrong message");
    } catch (const EOverflow& e) {
        if (std::string(e.what()) != "Floating point overflow")
            Violation(text, "wrong overflow message");
    } catch (...) {
        Violation(text, "unexpected exception");
    }

    std::string dotted;
    if (ExactlyFormed(text, comma ? ',' : '.', dotted)) {
        if (!converted)
            Violation(text, "exactly formed number rejected");
        double expected = 0;
        const auto [end, error] = std::from_chars(dotted.data(), dotted.data() + dotted.size(), expected);
        if (error != std::errc() || end != dotted.data() + dotted.size())
            Violation(text, "std::from_chars rejects the reference text");
        if (value != expected || std::signbit(value) != std::signbit(expected))
            Violation(text, "differs from std::from_chars");
    }
    return 0;
}
