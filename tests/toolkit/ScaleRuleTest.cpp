#include "ScaleRule.h"

#include <gtest/gtest.h>

namespace {

struct ScaleRow {
    const char* Name;
    double Ratio;
    TSize Available;
    int Scale;
};

class ScaleRules : public testing::TestWithParam<ScaleRow> {};

// Form1's client area at 100 %.
constexpr TSize Form1 = {1341, 989};

TEST_P(ScaleRules, PickTheLargestWholeScaleThatFits)
{
    const ScaleRow& row = GetParam();
    EXPECT_EQ(TScaleRule::WholeScale(row.Ratio, Form1, row.Available), row.Scale);
}

// Screens as laptops and monitors ship them, less a 40-pixel task bar at
// their scale, and the edges of the rule.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScaleRules,
    testing::Values(ScaleRow{"FullHdAt100", 1.0, {1920, 1040}, 1}, ScaleRow{"FullHdAt125", 1.25, {1920, 1030}, 1},
                    ScaleRow{"FullHdAt150", 1.5, {1920, 1020}, 1}, ScaleRow{"QhdAt150", 1.5, {2560, 1380}, 1},
                    ScaleRow{"WqxgaAt175", 1.75, {2560, 1530}, 1},
                    ScaleRow{"TooSmallForTwiceAt200", 2.0, {2880, 1720}, 1},
                    ScaleRow{"UhdAt200", 2.0, {3840, 2080}, 2}, ScaleRow{"UhdAt250", 2.5, {3840, 2060}, 2},
                    ScaleRow{"ThreeTimesWhereItFits", 3.0, {4500, 3200}, 3},
                    ScaleRow{"ThreeStepsDownToOne", 4.0, {1920, 1080}, 1},
                    ScaleRow{"ExactFitKeepsTheScale", 2.0, {2 * (1341 + 16), 2 * (989 + 40)}, 2},
                    ScaleRow{"OnePixelShortStepsDown", 2.0, {2 * (1341 + 16), 2 * (989 + 40) - 1}, 1},
                    ScaleRow{"RatioJustBelowTwoIsTwo", 1.9999999, {3840, 2080}, 2},
                    ScaleRow{"RatioBelowOneIsOne", 0.75, {1024, 768}, 1},
                    ScaleRow{"NoFitAtAllKeepsOne", 1.0, {800, 600}, 1}),
    [](const testing::TestParamInfo<ScaleRow>& info) { return info.param.Name; });

} // namespace
