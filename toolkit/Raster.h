#pragma once

#include "Types.h"

#include <cstdint>
#include <span>
#include <vector>

// The rectangle of pixels [Left, Right) x [Top, Bottom) whose value an
// operation changed, already cut to the raster; empty when nothing changed.
struct TPixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
};

// Draws into a 32-bit pixel buffer with exact integer geometry. Every
// coordinate may be any 32-bit value: shapes are cut at the buffer's edges
// where their true geometry says, and the work done depends only on the
// buffer's size and the number of vertices, never on how far away they lie.
//
// A pixel (x, y) is a unit square whose centre is (x + 1/2, y + 1/2).
// Fills cover the pixels whose centre lies inside the shape (a centre on a
// left edge counts, on a right edge it does not). Lines are one pixel wide:
// along their major axis every column (or row) from end to end gets the pixel
// nearest to the exact line, ties downwards or to the right.
class TRaster {
public:
    TRaster() = default;
    TRaster(std::uint32_t* pixels, int width, int height, int stride);

    // Points the raster at the picture's buffer, whose address may have changed.
    void Attach(std::uint32_t* pixels, int width, int height, int stride);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    TPixelRect FillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                        std::uint32_t pixel);
    TPixelRect Line(TPoint from, TPoint to, std::uint32_t pixel);
    // Fills the closed polygon by the nonzero winding rule.
    TPixelRect FillPolygon(std::span<const TPoint> points, std::uint32_t pixel);

private:
    struct TCrossing {
        int Boundary;
        int Direction;
    };

    // An edge walked down the rows: the crossing with row y's centre line is
    // Quotient + Remainder / Denominator in pixel-boundary units.
    struct TEdge {
        int FirstRow;
        int EndRow;
        int Direction;
        std::int64_t Quotient;
        std::int64_t Remainder;
        std::int64_t Denominator;
        std::int64_t StepQuotient;
        std::int64_t StepRemainder;
    };

    // Writes one pixel; true if its value changed.
    bool Plot(int x, int y, std::uint32_t pixel);
    // Writes pixel over [left, right) of row y, noting only what changes.
    void FillSpan(int y, int left, int right, std::uint32_t pixel, TPixelRect& touched);

    std::uint32_t* FPixels = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    int FStride = 0;
    std::vector<TCrossing> FCrossings;
    std::vector<TEdge> FEdges;
};

inline TPixelRect Union(const TPixelRect& a, const TPixelRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {a.Left < b.Left ? a.Left : b.Left, a.Top < b.Top ? a.Top : b.Top, a.Right > b.Right ? a.Right : b.Right,
            a.Bottom > b.Bottom ? a.Bottom : b.Bottom};
}
