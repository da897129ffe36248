#include "Layout.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// The value of a hexadecimal digit, -1 for any other character.
int HexDigit(char h)
{
    if (h >= '0' && h <= '9')
        return h - '0';
    if (h >= 'a' && h <= 'f')
        return h - 'a' + 10;
    if (h >= 'A' && h <= 'F')
        return h - 'A' + 10;
    return -1;
}

// The JSON the layouts are written in: RFC 8259, read into a tree. Only
// what a layout needs is kept of a value: numbers as doubles, strings as
// UTF-8.
struct TJson {
    enum class TKind { Null, Bool, Number, String, Array, Object };
    TKind Kind = TKind::Null;
    double Number = 0;
    std::string String;
    std::vector<TJson> Array;
    std::map<std::string, TJson, std::less<>> Object;

    const TJson* Member(std::string_view key) const
    {
        const auto found = Object.find(key);
        return found == Object.end() ? nullptr : &found->second;
    }
};

class TJsonReader {
public:
    TJsonReader(std::string_view text, const std::string& what) : FText(text), FWhat(what) {}

    TJson ReadDocument()
    {
        TJson value = ReadValue(0);
        SkipBlanks();
        if (FAt != FText.size())
            Fail("text after the value");
        return value;
    }

private:
    // Deeper than any layout, shallow enough that no text exhausts the stack.
    static constexpr int MaxDepth = 64;

    [[noreturn]] void Fail(const std::string& why) const
    {
        throw std::logic_error("layout " + FWhat + " is not valid: " + why + " at offset " + std::to_string(FAt));
    }

    void SkipBlanks()
    {
        while (FAt < FText.size() &&
               (FText[FAt] == ' ' || FText[FAt] == '\t' || FText[FAt] == '\n' || FText[FAt] == '\r'))
            ++FAt;
    }

    bool Take(char c)
    {
        SkipBlanks();
        if (FAt < FText.size() && FText[FAt] == c) {
            ++FAt;
            return true;
        }
        return false;
    }

    void Expect(char c)
    {
        if (!Take(c))
            FailExpected(c);
    }

    // Apart from Expect, so that Expect is inlined where it is called: on
    // the web a call that may throw goes through the exceptions' emulation.
    [[noreturn]] void FailExpected(char c) const { Fail(std::string("expected '") + c + "'"); }

    bool TakeWord(std::string_view word)
    {
        if (FText.substr(FAt, word.size()) != word)
            return false;
        FAt += word.size();
        return true;
    }

    TJson ReadValue(int depth)
    {
        if (depth > MaxDepth)
            Fail("nested too deeply");
        SkipBlanks();
        if (FAt >= FText.size())
            Fail("unexpected end");
        TJson value;
        const char c = FText[FAt];
        if (c == '{') {
            ++FAt;
            value.Kind = TJson::TKind::Object;
            if (Take('}'))
                return value;
            do {
                SkipBlanks();
                if (FAt >= FText.size() || FText[FAt] != '"')
                    Fail("expected a member name");
                std::string key = ReadString();
                Expect(':');
                value.Object[std::move(key)] = ReadValue(depth + 1);
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++FAt;
            value.Kind = TJson::TKind::Array;
            if (Take(']'))
                return value;
            do
                value.Array.push_back(ReadValue(depth + 1));
            while (Take(','));
            Expect(']');
        } else if (c == '"') {
            value.Kind = TJson::TKind::String;
            value.String = ReadString();
        } else if (TakeWord("true") || TakeWord("false")) {
            value.Kind = TJson::TKind::Bool;
        } else if (TakeWord("null")) {
        } else {
            value.Kind = TJson::TKind::Number;
            value.Number = ReadNumber();
        }
        return value;
    }

    double ReadNumber()
    {
        const std::size_t start = FAt;
        const auto digits = [this] {
            const std::size_t from = FAt;
            while (FAt < FText.size() && FText[FAt] >= '0' && FText[FAt] <= '9')
                ++FAt;
            return FAt - from;
        };
        if (FAt < FText.size() && FText[FAt] == '-')
            ++FAt;
        if (FAt < FText.size() && FText[FAt] == '0')
            ++FAt;
        else if (digits() == 0)
            Fail("expected a value");
        if (FAt < FText.size() && FText[FAt] == '.') {
            ++FAt;
            if (digits() == 0)
                Fail("expected digits after the point");
        }
        if (FAt < FText.size() && (FText[FAt] == 'e' || FText[FAt] == 'E')) {
            ++FAt;
            if (FAt < FText.size() && (FText[FAt] == '+' || FText[FAt] == '-'))
                ++FAt;
            if (digits() == 0)
                Fail("expected digits in the exponent");
        }
        // Layouts hold whole numbers of pixels; anything else is read
        // exactly enough to be told apart from one.
        const std::string_view text = FText.substr(start, FAt - start);
        double value = 0;
        double fraction = 0;
        double scale = 1;
        bool negative = false;
        bool inFraction = false;
        for (const char d : text) {
            if (d == '-') {
                negative = true;
            } else if (d == '.') {
                inFraction = true;
            } else if (d == 'e' || d == 'E') {
                // An exponent makes the number no pixel count.
                return std::nan("");
            } else if (inFraction) {
                scale /= 10;
                fraction += (d - '0') * scale;
            } else {
                value = value * 10 + (d - '0');
            }
        }
        value += fraction;
        return negative ? -value : value;
    }

    unsigned ReadHex4()
    {
        if (FAt + 4 > FText.size())
            Fail("a short \\u escape");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(FText[FAt++]);
            if (digit < 0)
                Fail("a bad \\u escape");
            code = (code << 4) | static_cast<unsigned>(digit);
        }
        return code;
    }

    static void AppendUtf8(std::string& out, char32_t code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string ReadString()
    {
        ++FAt; // the opening quote
        // The run up to the first quote, escape or control character is
        // taken whole: on the web each character added alone would be a call
        // out to the exceptions' emulation and back, 1,700 of them as the
        // program starts.
        std::size_t end = FAt;
        while (end < FText.size() && FText[end] != '"' && FText[end] != '\\' &&
               static_cast<unsigned char>(FText[end]) >= 0x20)
            ++end;
        std::string out(FText.substr(FAt, end - FAt));
        FAt = end;
        while (true) {
            if (FAt >= FText.size())
                Fail("an unterminated string");
            const char c = FText[FAt++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (FAt >= FText.size())
                Fail("an unterminated string");
            const char e = FText[FAt++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                char32_t code = ReadHex4();
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (!TakeWord("\\u"))
                        Fail("a lone surrogate");
                    const unsigned low = ReadHex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        Fail("a lone surrogate");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    Fail("a lone surrogate");
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                Fail("a bad escape");
            }
        }
    }

    std::string_view FText;
    const std::string& FWhat;
    std::size_t FAt = 0;
};

[[noreturn]] void Lacks(const std::string& what, const std::string& key)
{
    throw std::logic_error("layout " + what + " lacks " + key);
}

int RequiredInt(const TJson& object, const char* key, const std::string& what)
{
    const TJson* value = object.Member(key);
    if (value == nullptr || value->Kind != TJson::TKind::Number || !(std::fabs(value->Number) < 1e9) ||
        value->Number != std::trunc(value->Number))
        Lacks(what, key);
    return static_cast<int>(value->Number);
}

int OptionalInt(const TJson& object, const char* key, int fallback, const std::string& what)
{
    return object.Member(key) == nullptr ? fallback : RequiredInt(object, key, what);
}

std::string OptionalString(const TJson& object, const char* key, const std::string& what)
{
    const TJson* value = object.Member(key);
    if (value == nullptr)
        return {};
    if (value->Kind != TJson::TKind::String)
        throw std::logic_error("layout " + what + ": " + key + " is not a string");
    return value->String;
}

} // namespace

TColor ParseLayoutColor(std::string_view text)
{
    if (text == "clDefault")
        return clDefault;
    if (text == "clBtnFace")
        return clBtnFace;
    if (text == "clGradientActiveCaption")
        return clGradientActiveCaption;
    if (text == "clGradientInactiveCaption")
        return clGradientInactiveCaption;
    if (text.size() == 7 && text[0] == '#') {
        std::uint32_t rgb = 0;
        for (const char h : text.substr(1)) {
            const int digit = HexDigit(h);
            if (digit < 0)
                throw std::logic_error("unknown colour " + std::string(text));
            rgb = (rgb << 4) | static_cast<std::uint32_t>(digit);
        }
        return RGBToColor(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                          static_cast<std::uint8_t>(rgb));
    }
    throw std::logic_error("unknown colour " + std::string(text));
}

TFormLayout ParseLayout(std::string_view json, const std::string& what)
{
    const TJson document = TJsonReader(json, what).ReadDocument();
    if (document.Kind != TJson::TKind::Object)
        throw std::logic_error("layout " + what + " is not valid: not an object");
    TFormLayout form;
    form.Class = OptionalString(document, "Class", what);
    form.Name = OptionalString(document, "Name", what);
    form.Caption = OptionalString(document, "Caption", what);
    form.Left = RequiredInt(document, "Left", what);
    form.Top = RequiredInt(document, "Top", what);
    form.ClientWidth = RequiredInt(document, "ClientWidth", what);
    form.ClientHeight = RequiredInt(document, "ClientHeight", what);
    const TJson* controls = document.Member("Controls");
    if (controls == nullptr)
        return form;
    if (controls->Kind != TJson::TKind::Array)
        throw std::logic_error("layout " + what + ": Controls is not a list");
    for (const TJson& object : controls->Array) {
        if (object.Kind != TJson::TKind::Object)
            throw std::logic_error("layout " + what + ": a control is not an object");
        TControlLayout control;
        control.Class = OptionalString(object, "Class", what);
        control.Name = OptionalString(object, "Name", what);
        control.Caption = OptionalString(object, "Caption", what);
        control.OnClick = OptionalString(object, "OnClick", what);
        control.AccessibleName = OptionalString(object, "AccessibleName", what);
        const std::string color = OptionalString(object, "Color", what);
        control.Color = color.empty() ? clDefault : ParseLayoutColor(color);
        control.Left = RequiredInt(object, "Left", what);
        control.Top = RequiredInt(object, "Top", what);
        control.Width = RequiredInt(object, "Width", what);
        control.Height = RequiredInt(object, "Height", what);
        control.TabOrder = OptionalInt(object, "TabOrder", -1, what);
        if (const TJson* targets = object.Member("LabelFor")) {
            if (targets->Kind != TJson::TKind::Array)
                throw std::logic_error("layout " + what + ": LabelFor is not a list");
            for (const TJson& target : targets->Array) {
                if (target.Kind != TJson::TKind::String)
                    throw std::logic_error("layout " + what + ": LabelFor names a control by a non-string");
                control.LabelFor.push_back(target.String);
            }
        }
        form.Controls.push_back(std::move(control));
    }
    return form;
}
