#include "Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char32_t Bad = InvalidCodePoint;

struct Utf8Row {
    const char* Name;
    std::string Text;
    std::vector<char32_t> CodePoints;
};

void PrintTo(const Utf8Row& row, std::ostream* os) { *os << row.Name; }

class Utf8Rows : public testing::TestWithParam<Utf8Row> {};

TEST_P(Utf8Rows, DecodeAndCountEachMalformedByteAsOne)
{
    const Utf8Row& row = GetParam();
    std::vector<char32_t> decoded = {U'x'};
    DecodeUtf8(row.Text, decoded);
    EXPECT_EQ(decoded, row.CodePoints);
    EXPECT_EQ(CountCodePoints(row.Text), row.CodePoints.size());
}

// The edges of every sequence length, and every way a sequence can be
// malformed: a bad byte is one invalid code point, and decoding goes on at
// the next byte.
const Utf8Row Utf8Rows_[] = {
    {"Empty", "", {}},
    {"Ascii", "1,5", {U'1', U',', U'5'}},
    {"LastAscii", "\x7F", {0x7F}},
    {"FirstTwoByte", "\xC2\x80", {0x80}},
    {"LastTwoByte", "\xDF\xBF", {0x7FF}},
    {"FirstThreeByte", "\xE0\xA0\x80", {0x800}},
    {"LastThreeByte", "\xEF\xBF\xBF", {0xFFFF}},
    {"BeforeTheSurrogates", "\xED\x9F\xBF", {0xD7FF}},
    {"AfterTheSurrogates", "\xEE\x80\x80", {0xE000}},
    {"FirstFourByte", "\xF0\x90\x80\x80", {0x10000}},
    {"FourByteOddLead", "\xF1\x80\x80\x80", {0x40000}},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
    {"ArabicDecimalSeparator", "1\xD9\xAB" "5", {U'1', 0x66B, U'5'}},
    {"OverlongTwoByte", "\xC1\xBF", {Bad, Bad}},
    {"OverlongZero", "\xC0\x80", {Bad, Bad}},
    {"OverlongThreeByte", "\xE0\x9F\xBF", {Bad, Bad, Bad}},
    {"OverlongFourByte", "\xF0\x8F\xBF\xBF", {Bad, Bad, Bad, Bad}},
    {"FirstSurrogate", "\xED\xA0\x80", {Bad, Bad, Bad}},
    {"LastSurrogate", "\xED\xBF\xBF", {Bad, Bad, Bad}},
    {"BeyondTheLastCodePoint", "\xF4\x90\x80\x80", {Bad, Bad, Bad, Bad}},
    {"LoneContinuation", "\x80" "1", {Bad, U'1'}},
    {"FiveByteLead", "\xF8\x88\x80\x80\x80", {Bad, Bad, Bad, Bad, Bad}},
    {"TruncatedAtTheEnd", "1\xE2\x82", {U'1', Bad, Bad}},
    {"ContinuationMissing", "\xE2" "1" "\x82", {Bad, U'1', Bad}},
    {"LastContinuationMissing", "\xF0\x9F\x98" "1", {Bad, Bad, Bad, U'1'}},
};

INSTANTIATE_TEST_SUITE_P(Rows, Utf8Rows, testing::ValuesIn(Utf8Rows_),
                         [](const testing::TestParamInfo<Utf8Row>& info) { return std::string(info.param.Name); });

} // namespace
