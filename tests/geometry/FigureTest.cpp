/*
 * Checks scaling, rotation and translation of a figure held in whole 32-bit coordinates. Two
 * tables drive the bulk of it: worked examples apply an operation to the reset figure and compare
 * the outcome, and failure rows apply one that must throw and then compare the figure with its
 * starting state. Single tests cover what a table shows poorly, such as rounding that builds up
 * over repeated calls, the reset by a scale of one, and array entries beyond the vertices.
 */
#include "Exceptions.h"
#include "Figure.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

namespace {

using Points = std::array<std::pair<std::int32_t, std::int32_t>, VertexCount>;

// Fills just the first VertexCount entries; the spare ones keep the zeros of a new TFigure, as
// they do in the operations' results.
TFigure Make(const Points& vertices, std::pair<std::int32_t, std::int32_t> centre)
{
    TFigure figure;
    for (std::size_t i = 0; i < VertexCount; ++i) {
        figure.PointX[i] = vertices[i].first;
        figure.PointY[i] = vertices[i].second;
    }
    figure.CenterX = centre.first;
    figure.CenterY = centre.second;
    return figure;
}

TFigure Reset()
{
    TFigure figure;
    ResetFigure(figure);
    return figure;
}

// Comparing figures through this text makes a failed test show all vertices and the centre at
// once. Entries beyond VertexCount are not in it, so a change there needs a check of its own.
std::string Describe(const TFigure& figure)
{
    std::string text;
    for (std::size_t i = 0; i < VertexCount; ++i)
        text += "(" + std::to_string(figure.PointX[i]) + ", " + std::to_string(figure.PointY[i]) + ") ";
    return text + "centre (" + std::to_string(figure.CenterX) + ", " + std::to_string(figure.CenterY) + ")";
}

using Operation = std::function<void(TFigure&)>;

struct ExampleRow {
    const char* Name;
    // Takes the figure by reference and may make several calls, as the rows for four quarter turns
    // and for there and back do.
    Operation Apply;
    TFigure Expected;
};

void PrintTo(const ExampleRow& row, std::ostream* os) { *os << row.Name; }

class WorkedExamples : public testing::TestWithParam<ExampleRow> {};

TEST_P(WorkedExamples, FromTheResetFigure)
{
    TFigure figure = Reset();
    GetParam().Apply(figure);
    EXPECT_EQ(Describe(figure), Describe(GetParam().Expected));
}

// Scaling multiplies vertices and centre about the origin and rounds ties to even: at 0.5, 105
// gives 52.5 and then 52, while 275 gives 137.5 and then 138. Rotation turns the vertices about
// the centre, with y growing downwards: at 90 degrees vertex 0 at (50, 200) has the offset (-150,
// 0) from (200, 200), which becomes (0, -150), so it lands on (200, 50). Translation adds its x
// but subtracts its y, so a shift of (10, 20) takes (50, 200) to (60, 180).
const ExampleRow ExampleRows[] = {
    {"ScaleHalf", [](TFigure& f) { ScaleFigure(f, 0.5); },
     Make({{{25, 100}, {52, 138}, {125, 138}, {138, 100}, {25, 98}, {70, 15}, {70, 98}, {72, 98}, {72, 8}, {138, 98}}},
          {100, 100})},
    {"ScaleTwo", [](TFigure& f) { ScaleFigure(f, 2.0); },
     Make({{{100, 400}, {210, 550}, {500, 550}, {550, 400}, {100, 390}, {280, 60}, {280, 390}, {290, 390}, {290, 30},
            {550, 390}}},
          {400, 400})},
    {"RotateNinety", [](TFigure& f) { RotateFigure(f, 90); },
     Make({{{200, 50}, {125, 105}, {125, 250}, {200, 275}, {205, 50}, {370, 140}, {205, 140}, {205, 145}, {385, 145},
            {205, 275}}},
          {200, 200})},
    {"RotateMinusNinety", [](TFigure& f) { RotateFigure(f, -90); },
     Make({{{200, 350}, {275, 295}, {275, 150}, {200, 125}, {195, 350}, {30, 260}, {195, 260}, {195, 255}, {15, 255},
            {195, 125}}},
          {200, 200})},
    // Vertex 1 lands on (81, 218) only with the sine 0.49999999999999994; a
    // sine of exactly 0.5 would put it on (80, 217).
    {"RotateThirty", [](TFigure& f) { RotateFigure(f, 30); },
     Make({{{70, 125}, {81, 218}, {206, 290}, {265, 237}, {72, 121}, {233, 23}, {150, 166}, {154, 169}, {244, 13},
            {267, 233}}},
          {200, 200})},
    {"TranslateTenTwenty", [](TFigure& f) { TranslateFigure(f, 10, 20); },
     Make({{{60, 180}, {115, 255}, {260, 255}, {285, 180}, {60, 175}, {150, 10}, {150, 175}, {155, 175}, {155, -5},
            {285, 175}}},
          {210, 180})},
    {"ScaleMinusOneNegates", [](TFigure& f) { ScaleFigure(f, -1.0); },
     Make({{{-50, -200}, {-105, -275}, {-250, -275}, {-275, -200}, {-50, -195}, {-140, -30}, {-140, -195},
            {-145, -195}, {-145, -15}, {-275, -195}}},
          {-200, -200})},
    {"ScaleZeroCollapses", [](TFigure& f) { ScaleFigure(f, 0.0); }, TFigure{}},
    {"ScaleTenthPutsSailsOnTheDeck", [](TFigure& f) { ScaleFigure(f, 0.1); },
     Make({{{5, 20}, {10, 28}, {25, 28}, {28, 20}, {5, 20}, {14, 3}, {14, 20}, {14, 20}, {14, 2}, {28, 20}}}, {20, 20})},
    {"ScaleJustAboveOneDoesNotReset", [](TFigure& f) { ScaleFigure(f, 1.0000000000000002); }, Reset()},
    {"RotateZero", [](TFigure& f) { RotateFigure(f, 0); }, Reset()},
    {"RotateFullTurn", [](TFigure& f) { RotateFigure(f, 360); }, Reset()},
    {"FourQuarterTurns", [](TFigure& f) { for (int i = 0; i < 4; ++i) RotateFigure(f, 90); }, Reset()},
    {"TranslateZero", [](TFigure& f) { TranslateFigure(f, 0, 0); }, Reset()},
    {"TranslateThereAndBack", [](TFigure& f) { TranslateFigure(f, 123, -45); TranslateFigure(f, -123, 45); }, Reset()},
    {"RotateHalfTurnHangsTheSails",
     [](TFigure& f) { RotateFigure(f, 180); },
     Make({{{350, 200}, {295, 125}, {150, 125}, {125, 200}, {350, 205}, {260, 370}, {260, 205}, {255, 205},
            {255, 385}, {125, 205}}},
          {200, 200})},
};

INSTANTIATE_TEST_SUITE_P(Rows, WorkedExamples, testing::ValuesIn(ExampleRows),
                         [](const testing::TestParamInfo<ExampleRow>& info) { return std::string(info.param.Name); });

TEST(Figure, StartsAtTheOrigin)
{
    const TFigure figure;
    // Runs to PointCapacity rather than VertexCount, because the expected figures here rely on the
    // spare entries being zero too.
    for (std::size_t i = 0; i < PointCapacity; ++i) {
        EXPECT_EQ(figure.PointX[i], 0);
        EXPECT_EQ(figure.PointY[i], 0);
    }
    EXPECT_EQ(figure.CenterX, 0);
    EXPECT_EQ(figure.CenterY, 0);
}

TEST(Figure, BeforeAnyResetOnlyTranslationMovesIt)
{
    TFigure figure;
    ScaleFigure(figure, 3.5);
    RotateFigure(figure, 30);
    // With all points and the centre at zero, scaling multiplies zeros and rotation turns zero
    // offsets, so neither can move anything.
    EXPECT_EQ(figure, TFigure{});
    TranslateFigure(figure, 7, -3);
    for (std::size_t i = 0; i < VertexCount; ++i) {
        EXPECT_EQ(figure.PointX[i], 7);
        // The y shift is subtracted: 0 - (-3) = 3.
        EXPECT_EQ(figure.PointY[i], 3);
    }
    EXPECT_EQ(figure.CenterX, 7);
    EXPECT_EQ(figure.CenterY, 3);
}

// Each call rounds to whole coordinates and the next starts from the rounded ones. Twelve turns of
// 30 therefore take vertex 0 from (50, 200) to (52, 205), although one call with 360 brings it
// back exactly.
TEST(Figure, RoundingAccumulatesOverTwelveTurnsOfThirty)
{
    TFigure figure = Reset();
    for (int i = 0; i < 12; ++i)
        RotateFigure(figure, 30);
    EXPECT_EQ(figure.PointX[0], 52);
    EXPECT_EQ(figure.PointY[0], 205);
}

// Vertex 1 starts at (105, 275). Halving gives (52.5, 137.5), rounded to (52, 138), and doubling
// that gives (104, 276).
TEST(Figure, RoundingAccumulatesOverHalvingAndDoubling)
{
    TFigure figure = Reset();
    ScaleFigure(figure, 0.5);
    ScaleFigure(figure, 2.0);
    EXPECT_EQ(figure.PointX[1], 104);
    EXPECT_EQ(figure.PointY[1], 276);
}

// A factor of exactly 1.0 restores the starting figure instead of multiplying, whatever was done
// before.
TEST(Figure, ScaleOneResetsFromAnyState)
{
    TFigure figure = Reset();
    RotateFigure(figure, 17);
    TranslateFigure(figure, -5000, 3);
    ScaleFigure(figure, 7.25);
    ScaleFigure(figure, 1.0);
    EXPECT_EQ(figure, Reset());
}

// A scale of zero puts the centre at the origin along with the vertices, so the later rotation has
// no offset to turn.
TEST(Figure, RotationAfterCollapseChangesNothing)
{
    TFigure figure = Reset();
    ScaleFigure(figure, 0.0);
    RotateFigure(figure, 45);
    EXPECT_EQ(figure, TFigure{});
}

// A zero offset stays zero whatever the sine and cosine are, so even the extreme angles must leave
// this vertex in place. The angles are applied one after another to the same figure.
TEST(Figure, VertexOnTheCentreStaysUnderEveryRotation)
{
    TFigure figure = Reset();
    figure.PointX[3] = figure.CenterX;
    figure.PointY[3] = figure.CenterY;
    for (const int angle : {1, 30, 45, 90, 179, -73, 1000, INT32_MAX, INT32_MIN}) {
        RotateFigure(figure, angle);
        EXPECT_EQ(figure.PointX[3], 200) << angle;
        EXPECT_EQ(figure.PointY[3], 200) << angle;
    }
}

// Marks the first spare x and the last spare y, so an operation that loops past VertexCount would
// be noticed at either end.
TEST(Figure, EntriesBeyondTheVerticesAreLeftAlone)
{
    TFigure figure = Reset();
    figure.PointX[VertexCount] = 1234;
    figure.PointY[PointCapacity - 1] = -99;
    ScaleFigure(figure, 2.0);
    RotateFigure(figure, 30);
    TranslateFigure(figure, 5, 5);
    EXPECT_EQ(figure.PointX[VertexCount], 1234);
    EXPECT_EQ(figure.PointY[PointCapacity - 1], -99);
}

// Every failure must leave the figure exactly as it was and report the first
// coordinate that fails.
struct FailureRow {
    const char* Name;
    TFigure Start;
    Operation Apply;
    const char* Message;
    // A reference is enough, since type_info objects live until the program ends.
    const std::type_info& Kind;
};

void PrintTo(const FailureRow& row, std::ostream* os) { *os << row.Name; }

class FailedOperations : public testing::TestWithParam<FailureRow> {};

// The catch is by reference to the base class, so typeid gives the class actually thrown and a
// different subclass fails the row. FAIL returns from the test at once; the last comparison
// therefore runs just after a caught exception, and shows that no coordinate was written before
// the failure.
TEST_P(FailedOperations, ChangeNothing)
{
    const FailureRow& row = GetParam();
    TFigure figure = row.Start;
    try {
        row.Apply(figure);
        FAIL() << "no failure; figure is now " << Describe(figure);
    } catch (const Exception& e) {
        EXPECT_EQ(typeid(e), row.Kind);
        EXPECT_STREQ(e.what(), row.Message);
    }
    EXPECT_EQ(Describe(figure), Describe(row.Start));
}

// Takes the figure by value and returns the changed copy, so calls can be nested around Reset()
// inside a table row.
TFigure WithVertex(TFigure figure, std::size_t i, std::int32_t x, std::int32_t y)
{
    figure.PointX[i] = x;
    figure.PointY[i] = y;
    return figure;
}

TFigure WithCentre(TFigure figure, std::int32_t x, std::int32_t y)
{
    figure.CenterX = x;
    figure.CenterY = y;
    return figure;
}

// The kind of error depends on where the value stops fitting. Vertex 0's x is 50: times 1e8 it is
// 5e9, which fits 64 bits but not 32, a range error; times 1e18 it is 5e19, beyond 64 bits, an
// invalid operation; times 1e308 it exceeds the largest double, an overflow. Late failures matter
// as much: a centre of 2^30 times 4 fails after the vertices have all fitted. In the last row the
// offset from the centre, -4294967295, itself needs more than 32 bits.
const FailureRow FailureRows[] = {
    {"ScaleTenToTheEighthLeavesThirtyTwoBits", Reset(), [](TFigure& f) { ScaleFigure(f, 1e8); },
     "Range check error", typeid(ERangeError)},
    // Vertex 0's x (5e18) is reported before its y (2e19), which would be an
    // invalid operation.
    {"ScaleTenToTheSeventeenthFailsAtTheFirstCoordinate", Reset(), [](TFigure& f) { ScaleFigure(f, 1e17); },
     "Range check error", typeid(ERangeError)},
    {"ScaleTenToTheEighteenthLeavesSixtyFourBits", Reset(), [](TFigure& f) { ScaleFigure(f, 1e18); },
     "Invalid floating point operation", typeid(EInvalidOp)},
    {"ScaleTenToThe308thOverflows", Reset(), [](TFigure& f) { ScaleFigure(f, 1e308); }, "Floating point overflow",
     typeid(EOverflow)},
    {"ScaleFailsAtTheCentreAfterAllVertices", WithCentre(Reset(), 1 << 30, 0),
     [](TFigure& f) { ScaleFigure(f, 4.0); }, "Range check error", typeid(ERangeError)},
    {"ScaleFailsAtTheLastVertex", WithVertex(Reset(), 9, -2000000000, 0), [](TFigure& f) { ScaleFigure(f, 1.5); },
     "Range check error", typeid(ERangeError)},
    {"ScaleByInfinityIsInvalid", Reset(),
     [](TFigure& f) { ScaleFigure(f, std::numeric_limits<double>::infinity()); },
     "Invalid floating point operation", typeid(EInvalidOp)},
    {"TranslatePastTheLargestX", WithVertex(Reset(), 4, INT32_MAX, 0), [](TFigure& f) { TranslateFigure(f, 1, 0); },
     "Range check error", typeid(ERangeError)},
    {"TranslateUpPastTheSmallestY", WithVertex(Reset(), 9, 0, INT32_MIN),
     [](TFigure& f) { TranslateFigure(f, 0, 1); }, "Range check error", typeid(ERangeError)},
    {"TranslateMovesTheCentreOutOfRange", WithCentre(Reset(), INT32_MIN, 0),
     [](TFigure& f) { TranslateFigure(f, -1, 0); }, "Range check error", typeid(ERangeError)},
    {"RotateCornerOutOfRange", WithCentre(WithVertex(Reset(), 2, INT32_MAX, INT32_MAX), 0, 0),
     [](TFigure& f) { RotateFigure(f, 45); }, "Range check error", typeid(ERangeError)},
    {"RotateFarVertexAboutFarCentre", WithCentre(WithVertex(Reset(), 0, INT32_MIN, 0), INT32_MAX, 0),
     [](TFigure& f) { RotateFigure(f, 180); }, "Range check error", typeid(ERangeError)},
};

INSTANTIATE_TEST_SUITE_P(Rows, FailedOperations, testing::ValuesIn(FailureRows),
                         [](const testing::TestParamInfo<FailureRow>& info) { return std::string(info.param.Name); });

// A failed call must not stop a later reset from working.
TEST(Figure, ScaleOneAfterAFailedScaleResets)
{
    TFigure figure = Reset();
    EXPECT_THROW(ScaleFigure(figure, 1e17), ERangeError);
    ScaleFigure(figure, 1.0);
    EXPECT_EQ(figure, Reset());
}

// Both results sit exactly on a limit: x rises to INT32_MAX, and y, from which the shift is
// subtracted, falls to INT32_MIN.
TEST(Figure, LargestShiftsThatFitAreExact)
{
    TFigure figure = WithVertex(TFigure{}, 0, INT32_MAX - 1, INT32_MIN + 1);
    TranslateFigure(figure, 1, 1);
    EXPECT_EQ(figure.PointX[0], INT32_MAX);
    EXPECT_EQ(figure.PointY[0], INT32_MIN);
}

} // namespace
