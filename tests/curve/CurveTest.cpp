/*
 * Checks that sampling yields 101 points with the notable ones in their places, and that plotting
 * turns them into the right canvas calls or the right exception. Samples are stored from index 1,
 * so entry 0 is unused and canvas call i belongs to sample i + 1. A recording canvas stands in for
 * a real one, which lets tests see both the pixels asked for and how many calls went out before a
 * failure. Pixel rows count downward from a given bottom row, 800 throughout.
 */
#include "Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

TCurveSamples Sampled(int& n)
{
    TCurveSamples samples;
    n = SampleCurve(samples);
    return samples;
}

TEST(SampleCurve, TakesOneHundredAndOneSamples)
{
    int n = 0;
    Sampled(n);
    EXPECT_EQ(n, 101);
}

// One expected point of the sampled curve. A NaN in X or Y leaves that coordinate unchecked.
struct SampleRow {
    const char* Name;
    std::size_t Index;
    double X;
    double Y;
    double Tolerance; // 0: exact
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of its raw bytes.
void PrintTo(const SampleRow& row, std::ostream* os) { *os << row.Name; }

class NotableSamples : public testing::TestWithParam<SampleRow> {};

TEST_P(NotableSamples, LieWhereTheCurveSays)
{
    int n = 0;
    const TCurveSamples samples = Sampled(n);
    const SampleRow& row = GetParam();
    // NaN compares unequal even to itself, so an unchecked coordinate has to be skipped rather
    // than compared.
    if (!std::isnan(row.X)) {
        if (row.Tolerance == 0)
            EXPECT_EQ(samples.CurveX[row.Index], row.X);
        else
            EXPECT_NEAR(samples.CurveX[row.Index], row.X, row.Tolerance);
    }
    if (!std::isnan(row.Y)) {
        if (row.Tolerance == 0)
            EXPECT_EQ(samples.CurveY[row.Index], row.Y);
        else
            EXPECT_NEAR(samples.CurveY[row.Index], row.Y, row.Tolerance);
    }
}

const double Any = std::nan("");

// Sample k lies at t = (k - 1) * pi / 50. For k = 26 that is pi / 2, where sin 3t is -1 while cos
// t is only nearly 0 in doubles, hence Any. Sample 101 is reached by adding up 100 rounded steps,
// so it meets the first only within a tolerance.
const SampleRow SampleRows[] = {
    {"FirstIsZeroOne", 1, 0.0, 1.0, 0},
    {"TwentySixthIsLeftmost", 26, -1.0, Any, 0},
    {"FiftyFirstIsLowest", 51, Any, -1.0, 0},
    {"SeventySixthIsRightmost", 76, 1.0, Any, 0},
    {"LastClosesOnTheFirst", 101, 0.0, 1.0, 1e-13},
};

INSTANTIATE_TEST_SUITE_P(Rows, NotableSamples, testing::ValuesIn(SampleRows),
                         [](const testing::TestParamInfo<SampleRow>& info) { return std::string(info.param.Name); });

// Records what the plot asks of a canvas.
struct TRecordingCanvas {
    struct TCall {
        bool Move;
        std::int32_t X;
        std::int32_t Y;
    };
    std::vector<TCall> Calls;

    void MoveTo(std::int32_t x, std::int32_t y) { Calls.push_back({true, x, y}); }
    void LineTo(std::int32_t x, std::int32_t y) { Calls.push_back({false, x, y}); }
};

TEST(PlotCurve, ExtentsAreExactlyTheUnitSquare)
{
    int n = 0;
    const TCurveSamples samples = Sampled(n);
    // With a scale of 1e6 any error in an extent would move a pixel.
    TRecordingCanvas canvas;
    PlotCurve(samples, n, canvas, 800, 1e6);
    // Each extent starts at the opposite end of the range, so the first call replaces it.
    std::int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    for (const auto& call : canvas.Calls) {
        left = std::min(left, call.X);
        right = std::max(right, call.X);
        top = std::min(top, call.Y);
        bottom = std::max(bottom, call.Y);
    }
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 2000000);
    // The highest sample is two units above the lowest, so at 1e6 pixels a unit it lies 2000000
    // rows above row 800.
    EXPECT_EQ(top, 800 - 2000000);
    EXPECT_EQ(bottom, 800);
}

TEST(PlotCurve, OneMoveThenALineToEverySampleInOrder)
{
    int n = 0;
    const TCurveSamples samples = Sampled(n);
    TRecordingCanvas canvas;
    const double r = 350;
    PlotCurve(samples, n, canvas, 800, r);
    // Must be an ASSERT: the lines below index the calls and would read past the end of a shorter
    // list.
    ASSERT_EQ(canvas.Calls.size(), 101u);
    EXPECT_TRUE(canvas.Calls[0].Move);
    for (std::size_t i = 1; i < canvas.Calls.size(); ++i)
        EXPECT_FALSE(canvas.Calls[i].Move) << i;
    for (std::size_t i = 0; i < canvas.Calls.size(); ++i) {
        // Adding 1.0 subtracts the minimum of -1. For sample 1, at (0, 1), this gives column 350
        // and row 800 - 700 = 100.
        EXPECT_EQ(canvas.Calls[i].X, RoundHalfEven((samples.CurveX[i + 1] + 1.0) * r)) << i;
        EXPECT_EQ(canvas.Calls[i].Y, 800 - RoundHalfEven((samples.CurveY[i + 1] + 1.0) * r)) << i;
    }
    EXPECT_EQ(canvas.Calls[0].X, 350);
    EXPECT_EQ(canvas.Calls[0].Y, 100);
    EXPECT_EQ(canvas.Calls[50].Y, 800) << "the lowest sample lies on row h";
}

struct FaultRow {
    const char* Name;
    double Scale;
    std::size_t CallsBefore;
    const std::type_info& Kind;
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.Name; }

class PlotFaults : public testing::TestWithParam<FaultRow> {};

TEST_P(PlotFaults, StopAtTheFailingSample)
{
    int n = 0;
    const TCurveSamples samples = Sampled(n);
    TRecordingCanvas canvas;
    try {
        PlotCurve(samples, n, canvas, 800, GetParam().Scale);
        FAIL() << "no fault";
    } catch (const Exception& e) {
        // The exception is caught by reference, so typeid sees its exact class; a class derived
        // from the expected one would not pass.
        EXPECT_EQ(typeid(e), GetParam().Kind) << e.what();
    }
    EXPECT_EQ(canvas.Calls.size(), GetParam().CallsBefore);
}

// Sample 1 is one unit from xmin and two from ymin. At 1.2e9 its column still fits 32 bits, but
// its row, 800 - 2.4e9, does not, so nothing is drawn.
const FaultRow FaultRows[] = {
    {"FirstSampleBeyondSixtyFourBits", 1e300, 0, typeid(EInvalidOp)},
    {"FirstRowBeyondThirtyTwoBits", 1.2e9, 0, typeid(ERangeError)},
    {"FirstRowFromBelowBeyondThirtyTwoBits", -1.2e9, 0, typeid(ERangeError)},
    // Sample 1 fits, but the rightmost sample (76) is two units from xmin.
    {"RightmostSampleBeyondThirtyTwoBits", 1073742000.0, 75, typeid(ERangeError)},
};

// The tiny scale would bring the product back into range, so the overflow has to come from the
// subtraction that precedes it.
TEST(PlotCurve, SamplesFurtherApartThanTheDoubleRangeOverflow)
{
    TCurveSamples samples;
    samples.CurveX[2] = 1e308;
    samples.CurveX[3] = -1e308;
    TRecordingCanvas canvas;
    // Sample 1 lies 1e308 units right of xmin, 1e8 pixels; sample 2 lies
    // beyond the double range from it.
    EXPECT_THROW(PlotCurve(samples, 3, canvas, 800, 1e-300), EOverflow);
    EXPECT_EQ(canvas.Calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlotFaults, testing::ValuesIn(FaultRows),
                         [](const testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.Name); });

TEST(PlotCurve, ExtentsComeFromTheSamplesAlone)
{
    // One sample away from the origin: the unused entry 0 and the entries
    // past n hold zeros, which must not count as samples.
    TCurveSamples samples;
    samples.CurveX[1] = 5.0;
    samples.CurveY[1] = 3.0;
    TRecordingCanvas canvas;
    PlotCurve(samples, 1, canvas, 800, 10.0);
    ASSERT_EQ(canvas.Calls.size(), 1u);
    // The only sample is its own minimum, so both offsets are 0. Counting a zero entry as a sample
    // would give column 50 and row 770 instead.
    EXPECT_EQ(canvas.Calls[0].X, 0);
    EXPECT_EQ(canvas.Calls[0].Y, 800);
}

struct RowRangeRow {
    const char* Name;
    // Pixels from the bottom row h = 800 that the row is formed from.
    std::int64_t Rounded;
    bool Fits;
};

void PrintTo(const RowRangeRow& row, std::ostream* os) { *os << row.Name; }

class FlippedRows : public testing::TestWithParam<RowRangeRow> {};

TEST_P(FlippedRows, FitThirtyTwoBitsOrFailWithARangeError)
{
    const RowRangeRow& row = GetParam();
    // An offset of 1 at a scale of Rounded rounds to Rounded itself.
    const double scale = static_cast<double>(row.Rounded);
    if (row.Fits)
        EXPECT_EQ(curve_detail::FlippedRow(800, 1.0, scale), 800 - row.Rounded);
    else
        EXPECT_THROW(curve_detail::FlippedRow(800, 1.0, scale), ERangeError);
}

// Each limit is tested with its neighbour: 800 - (800 - 2147483647) is the largest row, and one
// pixel further fails. The LL suffix keeps 800 - INT32_MIN from overflowing int.
INSTANTIATE_TEST_SUITE_P(Rows, FlippedRows,
                         testing::Values(RowRangeRow{"LargestRow", 800LL - INT32_MAX, true},
                                         RowRangeRow{"PastTheLargestRow", 800LL - INT32_MAX - 1, false},
                                         RowRangeRow{"SmallestRow", 800LL - INT32_MIN, true},
                                         RowRangeRow{"PastTheSmallestRow", 800LL - INT32_MIN + 1, false}),
                         [](const testing::TestParamInfo<RowRangeRow>& info) { return std::string(info.param.Name); });

} // namespace
