#include "Raster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t Blank = 0;
constexpr std::uint32_t Ink = 1;

struct TBuffer {
    TBuffer(int width, int height) : Pixels(static_cast<std::size_t>(width * height), Blank), Raster(Pixels.data(), width, height, width) {}

    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Raster.Width() + x)]; }

    // The picture as rows of '#' and '.', for readable failures.
    std::string Text() const
    {
        std::string text;
        for (int y = 0; y < Raster.Height(); ++y) {
            for (int x = 0; x < Raster.Width(); ++x)
                text += At(x, y) == Blank ? '.' : '#';
            text += '\n';
        }
        return text;
    }

    std::vector<std::uint32_t> Pixels;
    TRaster Raster;
};

// Winding number of the polygon around the pixel centre (x + 1/2, y + 1/2),
// by signed areas (exact in doubles for these small coordinates): a different method from the raster's scan lines.
int Winding(const std::vector<TPoint>& polygon, int x, int y)
{
    const double cx = 2.0 * x + 1;
    const double cy = 2.0 * y + 1;
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const TPoint& a = polygon[i];
        const TPoint& b = polygon[(i + 1) % polygon.size()];
        const double ax = 2.0 * a.X, ay = 2.0 * a.Y, bx = 2.0 * b.X, by = 2.0 * b.Y;
        double side = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
        // A centre on an edge is judged as if a hair to the right of it.
        if (side == 0)
            side = -(by - ay);
        if (ay < cy && by > cy && side > 0)
            ++winding;
        else if (ay > cy && by < cy && side < 0)
            --winding;
    }
    return winding;
}

TEST(Raster, FillRectCoversHalfOpenRange)
{
    TBuffer buffer(6, 4);
    const TPixelRect touched = buffer.Raster.FillRect(1, 1, 4, 3, Ink);
    EXPECT_EQ(buffer.Text(), "......\n.###..\n.###..\n......\n");
    EXPECT_EQ(touched.Left, 1);
    EXPECT_EQ(touched.Right, 4);
}

TEST(Raster, FillRectIsCutAtTheEdges)
{
    TBuffer buffer(4, 3);
    buffer.Raster.FillRect(INT32_MIN, -5, INT32_MAX, 2, Ink);
    EXPECT_EQ(buffer.Text(), "####\n####\n....\n");
    EXPECT_TRUE(buffer.Raster.FillRect(10, 0, 20, 3, Ink).IsEmpty());
}

struct LineRow {
    const char* Name;
    TPoint From;
    TPoint To;
    const char* Picture;
};

void PrintTo(const LineRow& row, std::ostream* os) { *os << row.Name; }

class RasterLines : public testing::TestWithParam<LineRow> {};

TEST_P(RasterLines, DrawsTheNearestPixels)
{
    const LineRow& row = GetParam();
    TBuffer forward(5, 4);
    forward.Raster.Line(row.From, row.To, Ink);
    EXPECT_EQ(forward.Text(), row.Picture);
    TBuffer backward(5, 4);
    backward.Raster.Line(row.To, row.From, Ink);
    EXPECT_EQ(backward.Text(), row.Picture) << "the reversed line differs";
}

const LineRow LineRows[] = {
    {"Point", {2, 1}, {2, 1}, ".....\n..#..\n.....\n.....\n"},
    {"Horizontal", {0, 1}, {4, 1}, ".....\n#####\n.....\n.....\n"},
    {"Vertical", {3, 0}, {3, 3}, "...#.\n...#.\n...#.\n...#.\n"},
    {"Diagonal", {0, 0}, {3, 3}, "#....\n.#...\n..#..\n...#.\n"},
    {"ShallowTiesGoDown", {0, 0}, {4, 1}, "##...\n..###\n.....\n.....\n"},
    {"SteepTiesGoRight", {0, 0}, {1, 3}, "#....\n#....\n.#...\n.#...\n"},
    {"CutAtBothEnds", {-3, 1}, {8, 1}, ".....\n#####\n.....\n.....\n"},
    {"OutsideEntirely", {-10, -1}, {10, -1}, ".....\n.....\n.....\n.....\n"},
    {"FarEndsAlongTheDiagonal", {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, "#....\n.#...\n..#..\n...#.\n"},
    {"FarEndNearlyHorizontal", {0, 2}, {INT32_MAX, 3}, ".....\n.....\n#####\n.....\n"},
    {"FarEndsAcrossTheCorner", {INT32_MIN + 3, INT32_MAX}, {INT32_MAX, INT32_MIN + 3}, "..#..\n.#...\n#....\n.....\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, RasterLines, testing::ValuesIn(LineRows),
                         [](const testing::TestParamInfo<LineRow>& info) { return std::string(info.param.Name); });

struct PolygonRow {
    const char* Name;
    std::vector<TPoint> Points;
    const char* Picture;
};

void PrintTo(const PolygonRow& row, std::ostream* os) { *os << row.Name; }

class RasterPolygons : public testing::TestWithParam<PolygonRow> {};

TEST_P(RasterPolygons, FillsPixelCentresInside)
{
    TBuffer buffer(6, 5);
    buffer.Raster.FillPolygon(GetParam().Points, Ink);
    EXPECT_EQ(buffer.Text(), GetParam().Picture);
}

const PolygonRow PolygonRows[] = {
    {"Square", {{1, 1}, {4, 1}, {4, 3}, {1, 3}}, "......\n.###..\n.###..\n......\n......\n"},
    {"Triangle", {{0, 0}, {6, 0}, {0, 5}}, "#####.\n####..\n###...\n##....\n#.....\n"},
    {"Degenerate", {{2, 2}, {2, 2}, {2, 2}}, "......\n......\n......\n......\n......\n"},
    // Wound twice: the nonzero rule fills it, an even-odd rule would not.
    {"NonzeroFillsTwiceWoundSquare", {{1, 1}, {4, 1}, {4, 4}, {1, 4}, {1, 1}, {4, 1}, {4, 4}, {1, 4}},
     "......\n.###..\n.###..\n.###..\n......\n"},
    {"CoversTheWholeRasterFromFarAway", {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MAX}},
     "######\n######\n######\n######\n######\n"},
    // The long edge lies on the line 5x + 6y = 30, as the small triangle's does.
    {"FarTriangleCutExactly", {{1610612742, -1342177280}, {-1610612730, 1342177280}, {INT32_MIN, INT32_MIN}},
     "#####.\n####..\n###...\n##....\n#.....\n"},
    {"OnlyFarAway", {{1000000, 1000000}, {2000000, 1000000}, {1000000, 2000000}}, "......\n......\n......\n......\n......\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, RasterPolygons, testing::ValuesIn(PolygonRows),
                         [](const testing::TestParamInfo<PolygonRow>& info) { return std::string(info.param.Name); });

TEST(Raster, RandomPolygonsMatchTheWindingNumber)
{
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> coordinate(-8, 24);
    std::uniform_int_distribution<int> count(3, 9);
    for (int trial = 0; trial < 500; ++trial) {
        std::vector<TPoint> polygon(static_cast<std::size_t>(count(random)));
        for (TPoint& p : polygon)
            p = {coordinate(random), coordinate(random)};
        TBuffer buffer(16, 16);
        buffer.Raster.FillPolygon(polygon, Ink);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(buffer.At(x, y) == Ink, Winding(polygon, x, y) != 0)
                    << "trial " << trial << " pixel (" << x << ", " << y << ")\n" << buffer.Text();
    }
}

// A clear and shapes drawn over a random picture report, in the rectangles
// they return, every pixel they changed: the window repaints only those.
TEST(Raster, TouchedRectanglesCoverEveryChangedPixel)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-6, 22);
    std::uniform_int_distribution<int> colour(1, 4);
    for (int trial = 0; trial < 300; ++trial) {
        TBuffer buffer(16, 12);
        for (std::uint32_t& pixel : buffer.Pixels)
            pixel = static_cast<std::uint32_t>(colour(random));
        const std::vector<std::uint32_t> before = buffer.Pixels;
        TRaster& raster = buffer.Raster;
        TPixelRect touched = raster.FillRect(1, 1, 15, 11, static_cast<std::uint32_t>(colour(random)));
        touched = Union(touched, raster.FillRect(0, 0, 16, 1, 0));
        for (int shape = 0; shape < 3; ++shape) {
            std::vector<TPoint> polygon(3 + static_cast<std::size_t>(colour(random)));
            for (TPoint& p : polygon)
                p = {coordinate(random), coordinate(random)};
            touched = Union(touched, raster.FillPolygon(polygon, static_cast<std::uint32_t>(colour(random))));
            for (std::size_t i = 0; i < polygon.size(); ++i)
                touched = Union(touched, raster.Line(polygon[i], polygon[(i + 1) % polygon.size()], 0));
        }
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x)
                if (buffer.At(x, y) != before[static_cast<std::size_t>(y * 16 + x)]) {
                    ASSERT_TRUE(x >= touched.Left && x < touched.Right && y >= touched.Top && y < touched.Bottom)
                        << "trial " << trial << ": change at (" << x << ", " << y << ") not reported";
                }
    }
}

TEST(Raster, FarCoordinatesCostNoMoreThanNearOnes)
{
    std::vector<std::uint32_t> pixels(800 * 800);
    TRaster raster(pixels.data(), 800, 800, 800);
    const std::vector<TPoint> far{{INT32_MIN, 5}, {INT32_MAX, INT32_MIN}, {INT32_MAX, INT32_MAX}, {3, INT32_MAX}};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        raster.FillPolygon(far, Ink);
        for (std::size_t j = 0; j < far.size(); ++j)
            raster.Line(far[j], far[(j + 1) % far.size()], Ink);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // A walk along these edges would take minutes; cut to the raster it is
    // a few milliseconds even on a slow or instrumented build.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

} // namespace
