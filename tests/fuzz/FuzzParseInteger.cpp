// A conversion either yields a value or fails with the exact invalid-integer
// message; a plain decimal text converts to what std::from_chars reads, and
// one outside the 32-bit range fails.
#include "Exceptions.h"
#include "ParseInteger.h"

#include <charconv>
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

bool IsPlainDecimal(const std::string& text)
{
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return text.size() <= 255;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool converted = false;
    std::int32_t value = 0;
    try {
        value = ParseInteger(text);
        converted = true;
    } catch (const EConvertError& e) {
        if (e.Message() != "\"" + text + "\" is an invalid integer")
            Violation(text, "wrong message");
    } catch (...) {
        Violation(text, "unexpected exception");
    }
    if (!text.empty() && IsPlainDecimal(text)) {
        std::int32_t expected = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
        if (error == std::errc() && end == text.data() + text.size()) {
            if (!converted || value != expected)
                Violation(text, "differs from std::from_chars");
        } else if (error == std::errc::result_out_of_range && converted) {
            Violation(text, "out of range but converted");
        }
    }
    return 0;
}
