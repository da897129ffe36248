#include "Colors.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>

namespace {

struct TextColourRow {
    const char* Name;
    TColor Preferred;
    TColor Background;
    TColor Expected;
};

void PrintTo(const TextColourRow& row, std::ostream* os) { *os << row.Name; }

class TextColours : public testing::TestWithParam<TextColourRow> {};

TEST_P(TextColours, KeepTheThemesTextWhereItReads)
{
    const TextColourRow& row = GetParam();
    EXPECT_EQ(ReadableTextColor(row.Preferred, row.Background), row.Expected);
    EXPECT_GE(ContrastRatio(ReadableTextColor(row.Preferred, row.Background), row.Background), 4.5);
}

const TColor Caption = RGBToColor(185, 209, 234);
const TColor InactiveCaption = RGBToColor(215, 228, 242);

const TextColourRow TextColourRows[] = {
    {"BlackOnCaptionStays", clBlack, Caption, clBlack},
    {"DarkGreyOnCaptionStays", RGBToColor(40, 40, 40), Caption, RGBToColor(40, 40, 40)},
    {"WhiteOnCaptionTurnsBlack", clWhite, Caption, clBlack},
    {"LightGreyOnInactiveCaptionTurnsBlack", RGBToColor(200, 200, 200), InactiveCaption, clBlack},
    {"WhiteOnDarkStays", clWhite, RGBToColor(53, 53, 53), clWhite},
    {"BlackOnDarkTurnsWhite", clBlack, RGBToColor(40, 40, 60), clWhite},
};

INSTANTIATE_TEST_SUITE_P(Rows, TextColours, testing::ValuesIn(TextColourRows),
                         [](const testing::TestParamInfo<TextColourRow>& info) { return std::string(info.param.Name); });

// The WCAG 2 figures the issue was measured in.
// The sRGB transfer function against its definition with the maths
// library's power, for every grey from black to white.
TEST(RelativeLuminance, IsTheSrgbTransferFunctionOfEveryComponent)
{
    for (int v = 0; v <= 255; ++v) {
        const double c = v / 255.0;
        const double expected = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        const auto level = static_cast<std::uint8_t>(v);
        EXPECT_NEAR(RelativeLuminance(RGBToColor(level, level, level)), expected, 1e-14) << "grey " << v;
    }
}

TEST(ContrastRatio, MatchesTheWcagFigures)
{
    EXPECT_NEAR(ContrastRatio(clBlack, clWhite), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(clWhite, Caption), 1.57, 0.005);
    EXPECT_NEAR(ContrastRatio(clWhite, InactiveCaption), 1.29, 0.005);
    EXPECT_NEAR(ContrastRatio(clBlack, Caption), 13.37, 0.005);
    EXPECT_NEAR(ContrastRatio(clBlack, InactiveCaption), 16.27, 0.005);
}

} // namespace
