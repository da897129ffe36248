/*
 * Checks the conversion of text to a 32-bit integer: blanks, signs, base prefixes, limits and
 * length. A single table holds accepted and rejected texts, and one test takes either path
 * depending on whether the row carries a number. A rejected text must come back unchanged inside
 * the error message.
 */
#include "Exceptions.h"
#include "ParseInteger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

struct IntegerRow {
    const char* Name;
    // A std::string rather than a C string, because one row holds a zero byte in the middle.
    std::string Text;
    std::optional<std::int32_t> Expected; // empty: the text must be rejected
};

void PrintTo(const IntegerRow& row, std::ostream* os) { *os << row.Name; }

class ParseIntegerTable : public testing::TestWithParam<IntegerRow> {};

TEST_P(ParseIntegerTable, ConvertsOrRejectsWithItsMessage)
{
    const IntegerRow& row = GetParam();
    // An expected 0 still counts as present, so the zero rows are not taken for rejections.
    if (row.Expected) {
        EXPECT_EQ(ParseInteger(row.Text), *row.Expected);
        return;
    }
    try {
        const std::int32_t value = ParseInteger(row.Text);
        FAIL() << "accepted as " << value;
    } catch (const EConvertError& e) {
        // Compares whole strings, so the text after an embedded zero byte is checked as well.
        EXPECT_EQ(e.Message(), "\"" + row.Text + "\" is an invalid integer");
    }
}

// Must stay above the table, which copies it during start-up; objects in one source file are
// initialised in the order they are defined.
const std::string Zeros253(253, '0');

// Decimal numbers must fit the signed range, but hexadecimal, binary and octal ones may fill all
// 32 bits and are read as two's complement: $FFFFFFFF is -1, and a minus sign before it gives 1.
// Leading zeros do not count towards the 32 bits, but they do count towards the length, where 255
// characters pass and 256 fail, blanks included. EmbeddedNul passes its length of 3 explicitly, as
// the constructor would otherwise stop at the zero byte.
const IntegerRow IntegerRows[] = {
    {"Plain", "30", 30},
    {"LeadingBlank", " 30", 30},
    {"LeadingTabsAndBlanks", "\t \t30", 30},
    {"TrailingBlank", "30 ", std::nullopt},
    {"InnerBlank", "3 0", std::nullopt},
    {"Plus", "+30", 30},
    {"Minus", "-30", -30},
    {"BlankAfterSign", "- 30", std::nullopt},
    {"TwoSigns", "+-30", std::nullopt},
    {"LoneSign", "-", std::nullopt},
    {"Empty", "", std::nullopt},
    {"OnlyBlanks", "   ", std::nullopt},
    {"HexDollar", "$1E", 30},
    {"HexLowerX", "x1e", 30},
    {"HexUpperX", "X1E", 30},
    {"HexZeroX", "0x1E", 30},
    {"HexZeroUpperX", "0X1e", 30},
    {"HexNegative", "-$1E", -30},
    {"HexBadDigit", "$1G", std::nullopt},
    {"Binary", "%11110", 30},
    {"BinaryBadDigit", "%102", std::nullopt},
    {"Octal", "&36", 30},
    {"OctalBadDigit", "&38", std::nullopt},
    {"DollarAlone", "$", std::nullopt},
    {"ZeroXAlone", "0x", std::nullopt},
    {"PercentAlone", "%", std::nullopt},
    {"AmpersandAlone", "&", std::nullopt},
    {"PrefixAfterBlankAndSign", " -x10", -16},
    {"LeadingZeros", "00030", 30},
    {"Zero", "0", 0},
    {"MinusZero", "-0", 0},
    {"HexZero", "$0", 0},
    {"DecimalPoint", "1.5", std::nullopt},
    {"Exponent", "1e3", std::nullopt},
    {"FullwidthDigits", "\xEF\xBC\x93\xEF\xBC\x90", std::nullopt},
    {"Cyrillic", "\xD1\x82\xD1\x80\xD0\xB8", std::nullopt},
    {"EmbeddedNul", std::string("3\0" "0", 3), std::nullopt},
    {"Max", "2147483647", 2147483647},
    {"Min", "-2147483648", INT32_MIN},
    {"JustAboveMax", "2147483648", std::nullopt},
    {"JustBelowMin", "-2147483649", std::nullopt},
    {"TwoToThe32Plus30", "4294967326", std::nullopt},
    {"Huge", "99999999999999999999999", std::nullopt},
    {"HexAllOnes", "$FFFFFFFF", -1},
    {"HexSignBit", "$80000000", INT32_MIN},
    {"HexNegatedAllOnes", "-$FFFFFFFF", 1},
    {"HexThirtyThreeBits", "$100000000", std::nullopt},
    {"HexLeadingZerosDoNotCount", "$000000000FFFFFFFF", -1},
    {"BinaryThirtyTwoOnes", "%" + std::string(32, '1'), -1},
    {"BinaryThirtyThreeOnes", "%" + std::string(33, '1'), std::nullopt},
    {"OctalAllOnes", "&37777777777", -1},
    {"OctalThirtyThreeBits", "&40000000000", std::nullopt},
    {"Length255", Zeros253 + "30", 30},
    {"Length256", "0" + Zeros253 + "30", std::nullopt},
    {"Length256OfBlanks", std::string(254, ' ') + "30", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParseIntegerTable, testing::ValuesIn(IntegerRows),
                         [](const testing::TestParamInfo<IntegerRow>& info) { return std::string(info.param.Name); });

} // namespace
