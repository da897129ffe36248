// Every text is converted by the product and by a reference written straight
// from the input rules; both must give the same value, or both the exact
// invalid-integer failure. A plain decimal text must also read as
// std::from_chars reads it.
#include "Exceptions.h"
#include "FuzzSupport.h"
#include "ParseInteger.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// The reference: nullopt where the text must fail.
std::optional<std::int32_t> ReferenceParseInteger(const std::string& text)
{
    // Every character that can form a number is ASCII, so a text of more than
    // 255 bytes either has more than 255 characters or holds a character that
    // fails anyway.
    if (text.size() > 255)
        return std::nullopt;
    std::string rest = text;
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t'))
        rest.erase(0, 1);
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.erase(0, 1);
    }
    int base = 10;
    if (rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0) {
        base = 16;
        rest.erase(0, 2);
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        base = 16;
        rest.erase(0, 1);
    } else if (!rest.empty() && rest[0] == '%') {
        base = 2;
        rest.erase(0, 1);
    } else if (!rest.empty() && rest[0] == '&') {
        base = 8;
        rest.erase(0, 1);
    }
    // Leading zeros never change the value, and skipping them never empties
    // what remains, so the digits are read as they stand.
    if (rest.empty() || rest[0] == '+' || rest[0] == '-')
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
    if (end != rest.data() + rest.size())
        return std::nullopt;
    // A decimal text names a value inside the 32-bit range; the other radices
    // are bit patterns of at most 32 bits.
    const std::uint64_t limit = base != 10 ? 4294967295u : negative ? 2147483648u : 2147483647u;
    if (error == std::errc::result_out_of_range || magnitude > limit)
        return std::nullopt;
    const std::int64_t signedValue = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // Two's complement: the low 32 bits of the signed value.
    const std::int64_t low = ((signedValue % 4294967296) + 4294967296) % 4294967296;
    return static_cast<std::int32_t>(low >= 2147483648 ? low - 4294967296 : low);
}

bool IsPlainDecimal(const std::string& text)
{
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() > 255)
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

void Check(const std::string& text)
{
    std::optional<std::int32_t> product;
    try {
        product = ParseInteger(fuzz::ExactText(text).View());
    } catch (const EConvertError& e) {
        if (e.Message() != "\"" + text + "\" is an invalid integer")
            fuzz::Violation(text, "wrong message");
    } catch (...) {
        fuzz::Violation(text, "unexpected exception");
    }

    const std::optional<std::int32_t> expected = ReferenceParseInteger(text);
    if (product.has_value() != expected.has_value())
        fuzz::Violation(text, product ? "converted, the reference fails" : "failed, the reference converts");
    if (product && *product != *expected)
        fuzz::Violation(text, "value " + std::to_string(*product) + ", the reference gives " + std::to_string(*expected));

    if (IsPlainDecimal(text)) {
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool readable = error == std::errc() && end == text.data() + text.size();
        if (readable != product.has_value() || (readable && value != *product))
            fuzz::Violation(text, "differs from std::from_chars");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::CountExecution();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check(text);
    // The same text with leading blanks up to either side of the length
    // limit, which random texts seldom reach.
    if (text.size() < 255) {
        Check(std::string(255 - text.size(), ' ') + text);
        Check(std::string(256 - text.size(), ' ') + text);
    }
    return 0;
}
