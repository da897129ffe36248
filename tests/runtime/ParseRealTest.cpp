#include "Exceptions.h"
#include "ParseReal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

enum class Outcome { Value, Invalid, Overflow };

struct RealRow {
    const char* Name;
    TFormatSettings Settings;
    std::string Text;
    Outcome Result;
    double Expected = 0.0;
};

void PrintTo(const RealRow& row, std::ostream* os) { *os << row.Name; }

const TFormatSettings Point{U'.', U','};
const TFormatSettings Comma{U',', U'.'};
const TFormatSettings CommaNbsp{U',', U'\u00A0'};
const TFormatSettings ArabicPoint{U'\u066B', U'\u066C'};
const TFormatSettings BlankThousands{U'.', U' '};
const TFormatSettings ArabicPointBlankThousands{U'\u066B', U' '};
const TFormatSettings DeletePoint{U'\x7F', U','};

class ParseRealTable : public testing::TestWithParam<RealRow> {};

TEST_P(ParseRealTable, ConvertsOrRejectsWithItsMessage)
{
    const RealRow& row = GetParam();
    switch (row.Result) {
    case Outcome::Value: {
        const double value = ParseReal(row.Text, row.Settings);
        EXPECT_EQ(value, row.Expected);
        EXPECT_EQ(std::signbit(value), std::signbit(row.Expected));
        break;
    }
    case Outcome::Invalid:
        try {
            const double value = ParseReal(row.Text, row.Settings);
            FAIL() << "accepted as " << value;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "\"" + row.Text + "\" is an invalid float");
        }
        break;
    case Outcome::Overflow:
        try {
            const double value = ParseReal(row.Text, row.Settings);
            FAIL() << "accepted as " << value;
        } catch (const EOverflow& e) {
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
        break;
    }
}

const std::string Zeros254(254, '0');

const RealRow RealRows[] = {
    {"One", Point, "1", Outcome::Value, 1.0},
    {"OnePointZero", Point, "1.0", Outcome::Value, 1.0},
    {"PlusOne", Point, "+1", Outcome::Value, 1.0},
    {"OneEZero", Point, "1e0", Outcome::Value, 1.0},
    {"OneWithBlanksAround", Point, "  1  ", Outcome::Value, 1.0},
    {"ControlCharactersStripped", Point, "\t\n\r\x01" "1.5\x1F ", Outcome::Value, 1.5},
    {"DeleteIsNotStripped", Point, "1.5\x7F", Outcome::Invalid},
    {"NoBreakSpaceIsNotStripped", Point, "1.5\u00A0", Outcome::Invalid},
    {"InnerBlank", Point, "1 5", Outcome::Invalid},
    {"Half", Point, "0.5", Outcome::Value, 0.5},
    {"Tenth", Point, "0.1", Outcome::Value, 0.1},
    {"NegativeHalf", Point, "-.5", Outcome::Value, -0.5},
    {"FiveAndPoint", Point, "5.", Outcome::Value, 5.0},
    {"PointAndFive", Point, ".5", Outcome::Value, 0.5},
    {"LonePoint", Point, ".", Outcome::Invalid},
    {"LonePointWithExponent", Point, ".e1", Outcome::Invalid},
    {"SignAndPoint", Point, "-.", Outcome::Invalid},
    {"TwoPoints", Point, "1.5.2", Outcome::Invalid},
    {"AdjacentPoints", Point, "1..5", Outcome::Invalid},
    {"Empty", Point, "", Outcome::Invalid},
    {"OnlyBlanks", Point, "   ", Outcome::Invalid},
    {"LoneSign", Point, "-", Outcome::Invalid},
    {"TwoSigns", Point, "--1", Outcome::Invalid},
    {"ThousandSeparator", Point, "1,0", Outcome::Invalid},
    {"GroupedDigits", Point, "1,000.5", Outcome::Invalid},
    {"ExponentUpper", Point, "1E5", Outcome::Value, 100000.0},
    {"ExponentPlus", Point, "2.5e+2", Outcome::Value, 250.0},
    {"ExponentMinus", Point, "25e-1", Outcome::Value, 2.5},
    {"ExponentWithoutDigits", Point, "1e", Outcome::Invalid},
    {"ExponentSignWithoutDigits", Point, "1e+", Outcome::Invalid},
    {"ExponentWithoutMantissa", Point, "e5", Outcome::Invalid},
    {"ExponentWithPoint", Point, "1e2.5", Outcome::Invalid},
    {"Hexadecimal", Point, "0x10", Outcome::Invalid},
    {"Infinity", Point, "inf", Outcome::Invalid},
    {"NotANumber", Point, "nan", Outcome::Invalid},
    {"Cyrillic", Point, "\xD0\xBE\xD0\xB4\xD0\xB8\xD0\xBD", Outcome::Invalid},
    {"Emoji", Point, "1\xF0\x9F\x98\x80", Outcome::Invalid},
    {"MalformedUtf8", Point, "1\xC3", Outcome::Invalid},
    // A character beyond ASCII before the digits is no decimal point.
    {"AccentBeforeDigit", Point, "\u00E9" "5", Outcome::Invalid},
    {"Overflow", Point, "1e400", Outcome::Overflow},
    {"NegativeOverflow", Point, "-1e400", Outcome::Overflow},
    {"OverflowAfterSplit", Point, "1e309", Outcome::Overflow},
    // 1e615 leaves exactly the first power beyond the double range after the
    // split at 1e306.
    {"FirstInfinitePowerAfterSplit", Point, "1e615", Outcome::Overflow},
    // The split at 1e306 rounds twice where one power would round once.
    {"SplitPowerRoundsTwice", Point, "13e307", Outcome::Value, 1.2999999999999997e+308},
    {"SplitDivisionRoundsTwice", Point, "7e-307", Outcome::Value, 7e-307},
    {"ExclamationBeforeIsNotBlank", Point, "!1", Outcome::Invalid},
    {"ExclamationAfterIsNotBlank", Point, "1!", Outcome::Invalid},
    {"HugeExponentOverflows", Point, "1e99999999999999999999999999", Outcome::Overflow},
    {"LargestExactPower", Point, "1e22", Outcome::Value, 1e22},
    {"TinyBecomesZero", Point, "1e-700", Outcome::Value, 0.0},
    {"NegativeTinyBecomesNegativeZero", Point, "-1e-700", Outcome::Value, -0.0},
    {"HugeNegativeExponentIsZero", Point, "5e-99999999999999999999999999", Outcome::Value, 0.0},
    {"ZeroWithHugeExponent", Point, "0e999", Outcome::Value, 0.0},
    {"NegativeZeroWithHugeExponent", Point, "-0e999", Outcome::Value, -0.0},
    {"NegativeZero", Point, "-0", Outcome::Value, -0.0},
    {"Length255", Point, Zeros254 + "1", Outcome::Value, 1.0},
    {"Length256", Point, "0" + Zeros254 + "1", Outcome::Invalid},
    {"Length255AfterStripping", Point, "  " + Zeros254 + "1\t", Outcome::Value, 1.0},
    {"CommaOneAndAHalf", Comma, "1,5", Outcome::Value, 1.5},
    {"CommaRejectsPoint", Comma, "1.5", Outcome::Invalid},
    {"CommaTwoSeparators", Comma, "1,5,2", Outcome::Invalid},
    {"CommaFiveAndSeparator", Comma, "5,", Outcome::Value, 5.0},
    {"CommaSeparatorAndFive", Comma, ",5", Outcome::Value, 0.5},
    {"CommaExponent", Comma, "1,5e3", Outcome::Value, 1500.0},
    {"CommaOne", Comma, " 1 ", Outcome::Value, 1.0},
    {"NoBreakSpaceThousands", CommaNbsp, "1\u00A0000", Outcome::Invalid},
    {"NoBreakSpaceLocaleComma", CommaNbsp, "1,25", Outcome::Value, 1.25},
    {"NoBreakSpaceLocaleRejectsPoint", CommaNbsp, "1.25", Outcome::Invalid},
    {"MultibyteSeparator", ArabicPoint, "1\u066B5", Outcome::Value, 1.5},
    // A blank thousands separator fails the text before the blank could be
    // stripped from its end.
    {"BlankThousandsAtTheEnd", BlankThousands, "1 ", Outcome::Invalid},
    {"BlankThousandsAfterMultibytePoint", ArabicPointBlankThousands, "1\u066B5 ", Outcome::Invalid},
    {"DeleteAsSeparator", DeletePoint, "1\x7F" "5", Outcome::Value, 1.5},
    {"MultibyteSeparatorCountsOnce", ArabicPoint, std::string(252, '0') + "1\u066B5", Outcome::Value, 1.5},
    {"MultibyteSeparatorLength256", ArabicPoint, std::string(253, '0') + "1\u066B5", Outcome::Invalid},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParseRealTable, testing::ValuesIn(RealRows),
                         [](const testing::TestParamInfo<RealRow>& info) { return std::string(info.param.Name); });

TEST(ParseReal, LargestPowersStayFinite)
{
    // Powers beyond 10^22 are built by repeated multiplication and may be off
    // in their last bits, but they must not overflow below 10^309.
    for (const char* text : {"1e307", "1e308", "-1.5e308"}) {
        const double value = ParseReal(text, Point);
        const double reference = std::strtod(text, nullptr);
        EXPECT_LE(std::fabs(value - reference), std::fabs(reference) * 1e-14) << text;
    }
}

TEST(ParseReal, SubnormalResultIsKept)
{
    const double value = ParseReal("1e-320", Point);
    EXPECT_GT(value, 0.0);
    EXPECT_LT(value, DBL_MIN);
    // Dividing by two powers of ten may be off the correctly rounded value,
    // but not by more than one step of the subnormal grid.
    EXPECT_LE(std::fabs(value - std::strtod("1e-320", nullptr)), DBL_TRUE_MIN);
}

} // namespace
