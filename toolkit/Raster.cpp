#include "Raster.h"

#include <algorithm>

namespace {

__extension__ typedef __int128 Int128;

Int128 FloorDiv(Int128 numerator, Int128 denominator)
{
    Int128 quotient = numerator / denominator;
    if (numerator % denominator != 0 && ((numerator < 0) != (denominator < 0)))
        --quotient;
    return quotient;
}

int Clamp(Int128 value, int low, int high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return static_cast<int>(value);
}

std::int64_t Clamp64(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return std::min(std::max(value, low), high);
}

} // namespace

TPixelRect Union(const TPixelRect& a, const TPixelRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

TRaster::TRaster(std::uint32_t* pixels, int width, int height, int stride)
    : FPixels(pixels), FWidth(width), FHeight(height), FStride(stride)
{
}

void TRaster::Plot(int x, int y, std::uint32_t pixel, TPixelRect& touched)
{
    FPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(FStride) + static_cast<std::size_t>(x)] = pixel;
    touched = Union(touched, {x, y, x + 1, y + 1});
}

TPixelRect TRaster::FillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                             std::uint32_t pixel)
{
    const int x0 = static_cast<int>(Clamp64(left, 0, FWidth));
    const int x1 = static_cast<int>(Clamp64(right, 0, FWidth));
    const int y0 = static_cast<int>(Clamp64(top, 0, FHeight));
    const int y1 = static_cast<int>(Clamp64(bottom, 0, FHeight));
    if (x0 >= x1 || y0 >= y1)
        return {};
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = FPixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(FStride);
        std::fill(row + x0, row + x1, pixel);
    }
    return {x0, y0, x1, y1};
}

TPixelRect TRaster::Line(TPoint from, TPoint to, std::uint32_t pixel)
{
    TPixelRect touched;
    const std::int64_t dx = std::int64_t{to.X} - from.X;
    const std::int64_t dy = std::int64_t{to.Y} - from.Y;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Walk the major axis from the smaller end; the nearest-pixel rule does
    // not depend on the direction, so a line and its reverse are the same.
    TPoint a = from;
    TPoint b = to;
    if ((xMajor && b.X < a.X) || (!xMajor && b.Y < a.Y))
        std::swap(a, b);
    const Int128 major = xMajor ? Int128{b.X} - a.X : Int128{b.Y} - a.Y;
    const Int128 minor = xMajor ? Int128{b.Y} - a.Y : Int128{b.X} - a.X;
    const std::int64_t majorStart = xMajor ? a.X : a.Y;
    const std::int64_t majorEnd = xMajor ? b.X : b.Y;
    const std::int64_t minorStart = xMajor ? a.Y : a.X;
    const std::int64_t majorLimit = xMajor ? FWidth : FHeight;
    const std::int64_t minorLimit = xMajor ? FHeight : FWidth;
    const std::int64_t first = std::max<std::int64_t>(majorStart, 0);
    const std::int64_t last = std::min<std::int64_t>(majorEnd, majorLimit - 1);
    for (std::int64_t m = first; m <= last; ++m) {
        std::int64_t n = minorStart;
        if (major != 0)
            n += static_cast<std::int64_t>(FloorDiv(2 * (m - majorStart) * minor + major, 2 * major));
        if (n < 0 || n >= minorLimit)
            continue;
        if (xMajor)
            Plot(static_cast<int>(m), static_cast<int>(n), pixel, touched);
        else
            Plot(static_cast<int>(n), static_cast<int>(m), pixel, touched);
    }
    return touched;
}

TPixelRect TRaster::FillPolygon(std::span<const TPoint> points, std::uint32_t pixel)
{
    TPixelRect touched;
    if (points.size() < 3)
        return touched;
    std::int64_t top = points[0].Y;
    std::int64_t bottom = points[0].Y;
    for (const TPoint& p : points) {
        top = std::min<std::int64_t>(top, p.Y);
        bottom = std::max<std::int64_t>(bottom, p.Y);
    }
    const int firstRow = static_cast<int>(Clamp64(top, 0, FHeight));
    const int endRow = static_cast<int>(Clamp64(bottom, 0, FHeight));

    for (int y = firstRow; y < endRow; ++y) {
        // Work in doubled coordinates, where pixel centres are odd and
        // vertices even, so a scan line never passes through a vertex.
        const Int128 centreY = 2 * Int128{y} + 1;
        FCrossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            TPoint a = points[i];
            TPoint b = points[(i + 1) % points.size()];
            if (a.Y == b.Y)
                continue;
            int direction = 1;
            if (a.Y > b.Y) {
                std::swap(a, b);
                direction = -1;
            }
            if (centreY < 2 * Int128{a.Y} || centreY > 2 * Int128{b.Y})
                continue;
            // The first pixel whose centre lies at or right of the crossing.
            const Int128 height = Int128{b.Y} - a.Y;
            const Int128 numerator = (2 * Int128{a.X} - 1) * height + (centreY - 2 * Int128{a.Y}) * (Int128{b.X} - a.X);
            const Int128 boundary = -FloorDiv(-numerator, 2 * height);
            FCrossings.push_back({Clamp(boundary, 0, FWidth), direction});
        }
        std::sort(FCrossings.begin(), FCrossings.end(),
                  [](const TCrossing& l, const TCrossing& r) { return l.Boundary < r.Boundary; });
        int winding = 0;
        int spanStart = 0;
        std::uint32_t* row = FPixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(FStride);
        for (const TCrossing& crossing : FCrossings) {
            const int before = winding;
            winding += crossing.Direction;
            if (before == 0 && winding != 0) {
                spanStart = crossing.Boundary;
            } else if (before != 0 && winding == 0 && spanStart < crossing.Boundary) {
                std::fill(row + spanStart, row + crossing.Boundary, pixel);
                touched = Union(touched, {spanStart, y, crossing.Boundary, y + 1});
            }
        }
    }
    return touched;
}
