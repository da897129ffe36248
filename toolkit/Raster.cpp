/*
 * Draws filled rectangles, lines and polygons into a caller's 32-bit pixels and returns the bounds
 * of what really changed. The public operations cut their shapes to the buffer and then hand
 * in-range coordinates to Plot or FillSpan, which do the writing and do not check bounds. Lines
 * and polygon edges share one method: an exact division at the first visible row or column, then a
 * quotient and remainder advanced by addition. FillPolygon keeps its edge and crossing lists in
 * the object to reuse their memory, so two threads must not fill polygons through the same raster
 * at once.
 */
#include "Raster.h"

#include <algorithm>
#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Products of two coordinate differences, doubled, can need more than 64 bits when the coordinates
// span the 32-bit range.
__extension__ typedef __int128 Int128;

// C++ division rounds towards zero, so the quotient is lowered by one when the signs differ and
// something is left over: -7 / 2 gives -4, not -3. With a positive denominator the remainder the
// callers derive then lies from 0 to denominator - 1, which their stepping relies on.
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

// Sorts the few entries of a row by key; for so few, insertion sort beats a
// general sort.
template <class T, class Key> void SortRow(std::vector<T>& entries, Key key)
{
    // The strict comparison leaves entries with equal keys in their existing order.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const T entry = entries[i];
        std::size_t j = i;
        for (; j > 0 && key(entries[j - 1]) > key(entry); --j)
            entries[j] = entries[j - 1];
        entries[j] = entry;
    }
}

// The first pixel in [first, last) that differs from pixel, or last.
const std::uint32_t* FirstDifferent(const std::uint32_t* first, const std::uint32_t* last, std::uint32_t pixel)
{
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi32(static_cast<int>(pixel));
    // Compares 16 pixels per round, and the mask is 0xFFFF when all of them match. A block with a
    // difference is left to the plain loop below, which finds the exact pixel and also handles a
    // tail shorter than 16. The loads are the unaligned kind because a span may start at any
    // pixel.
    while (last - first >= 16) {
        const auto* block = reinterpret_cast<const __m128i*>(first);
        const __m128i equal = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(block), pattern), _mm_cmpeq_epi32(_mm_loadu_si128(block + 1), pattern)),
            _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(block + 2), pattern), _mm_cmpeq_epi32(_mm_loadu_si128(block + 3), pattern)));
        if (_mm_movemask_epi8(equal) != 0xFFFF)
            break;
        first += 16;
    }
#endif
    while (first < last && *first == pixel)
        ++first;
    return first;
}

// One past the last pixel in [first, last) that differs from pixel, or first.
const std::uint32_t* LastDifferent(const std::uint32_t* first, const std::uint32_t* last, std::uint32_t pixel)
{
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi32(static_cast<int>(pixel));
    // The same search run from the end: the block tested is the last 16 pixels, and last moves
    // down past it when they all match.
    while (last - first >= 16) {
        const auto* block = reinterpret_cast<const __m128i*>(last - 16);
        const __m128i equal = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(block), pattern), _mm_cmpeq_epi32(_mm_loadu_si128(block + 1), pattern)),
            _mm_and_si128(_mm_cmpeq_epi32(_mm_loadu_si128(block + 2), pattern), _mm_cmpeq_epi32(_mm_loadu_si128(block + 3), pattern)));
        if (_mm_movemask_epi8(equal) != 0xFFFF)
            break;
        last -= 16;
    }
#endif
    while (last > first && *(last - 1) == pixel)
        --last;
    return last;
}

} // namespace

// Keeps the pointer without copying or owning the buffer. The stride is counted in pixels, not
// bytes, from one row's start to the next.
TRaster::TRaster(std::uint32_t* pixels, int width, int height, int stride)
    : FPixels(pixels), FWidth(width), FHeight(height), FStride(stride)
{
}

void TRaster::Attach(std::uint32_t* pixels, int width, int height, int stride)
{
    FPixels = pixels;
    FWidth = width;
    FHeight = height;
    FStride = stride;
}

// Does no bounds check; Line tests both coordinates first. The index is computed in std::size_t so
// that y * stride cannot overflow an int.
inline bool TRaster::Plot(int x, int y, std::uint32_t pixel)
{
    std::uint32_t& target =
        FPixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(FStride) + static_cast<std::size_t>(x)];
    if (target == pixel)
        return false;
    target = pixel;
    return true;
}

// Most of a redraw paints pixels with the colour they already have; finding
// the changed run first keeps both the writes and the repainted area small.
void TRaster::FillSpan(int y, int left, int right, std::uint32_t pixel, TPixelRect& touched)
{
    std::uint32_t* row = FPixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(FStride);
    const auto begin = static_cast<int>(FirstDifferent(row + left, row + right, pixel) - row);
    // Searching back from right stops at begin, so an unchanged span gives begin == end. With
    // pixel P over P A P B P the run is [1, 4): the P in the middle is rewritten with its own
    // value.
    const auto end = static_cast<int>(LastDifferent(row + begin, row + right, pixel) - row);
    if (begin == end)
        return;
    std::fill(row + begin, row + end, pixel);
    touched = Union(touched, {begin, y, end, y + 1});
}

TPixelRect TRaster::FillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                             std::uint32_t pixel)
{
    // Clamping in 64 bits comes before the narrowing casts. A rectangle that is reversed or wholly
    // outside ends up with x0 >= x1 or y0 >= y1 and draws nothing.
    const int x0 = static_cast<int>(Clamp64(left, 0, FWidth));
    const int x1 = static_cast<int>(Clamp64(right, 0, FWidth));
    const int y0 = static_cast<int>(Clamp64(top, 0, FHeight));
    const int y1 = static_cast<int>(Clamp64(bottom, 0, FHeight));
    TPixelRect touched;
    if (x0 >= x1 || y0 >= y1)
        return touched;
    for (int y = y0; y < y1; ++y)
        FillSpan(y, x0, x1, pixel, touched);
    return touched;
}

TPixelRect TRaster::Line(TPoint from, TPoint to, std::uint32_t pixel)
{
    TPixelRect touched;
    const std::int64_t dx = std::int64_t{to.X} - from.X;
    const std::int64_t dy = std::int64_t{to.Y} - from.Y;
    // An exact diagonal counts as x-major. The differences are taken in 64 bits because two 32-bit
    // values can lie further apart than an int holds.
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
    // Cuts the walk along the major axis, so a distant endpoint costs no steps. Both ends are
    // inclusive here, hence the limit minus one.
    const std::int64_t first = std::max<std::int64_t>(majorStart, 0);
    const std::int64_t last = std::min<std::int64_t>(majorEnd, majorLimit - 1);
    if (first > last)
        return touched;
    // The minor coordinate at major position m is minorStart plus
    // floor((2 (m - majorStart) minor + major) / (2 major)); the numerator
    // grows by 2 minor per step, so only the first visible step divides.
    std::int64_t quotient = 0;
    std::int64_t remainder = 0;
    // These starting values serve a line whose two ends coincide: the division is skipped and the
    // loop plots its single point.
    std::int64_t denominator = 1;
    std::int64_t stepQuotient = 0;
    std::int64_t stepRemainder = 0;
    if (major != 0) {
        // From (0, 0) to (4, 2) the numerator is 4 and the denominator 8, so quotient is 0 and
        // remainder 4, and a step adds 0 and 4. The rows for x = 0 to 4 come out as 0, 1, 1, 2, 2;
        // the exact 0.5 at x = 1 goes to the larger row.
        const Int128 numerator = 2 * Int128{first - majorStart} * minor + major;
        denominator = static_cast<std::int64_t>(2 * major);
        const Int128 q = FloorDiv(numerator, denominator);
        quotient = static_cast<std::int64_t>(q);
        remainder = static_cast<std::int64_t>(numerator - q * denominator);
        // For a falling minor axis the floor makes the step quotient negative and keeps its
        // remainder positive: -2 over 6 is -1 with remainder 4.
        const Int128 step = 2 * minor;
        const Int128 sq = FloorDiv(step, denominator);
        stepQuotient = static_cast<std::int64_t>(sq);
        stepRemainder = static_cast<std::int64_t>(step - sq * denominator);
    }
    int changedFirst = INT32_MAX, changedLast = INT32_MIN;
    int acrossLow = INT32_MAX, acrossHigh = INT32_MIN;
    for (std::int64_t m = first; m <= last; ++m) {
        const std::int64_t n = minorStart + quotient;
        // The minor axis is tested at each step instead of being cut beforehand, so a line may
        // enter or leave the buffer across that side partway.
        if (n >= 0 && n < minorLimit) {
            const int along = static_cast<int>(m);
            const int across = static_cast<int>(n);
            if (xMajor ? Plot(along, across, pixel) : Plot(across, along, pixel)) {
                changedFirst = std::min(changedFirst, along);
                changedLast = along;
                acrossLow = std::min(acrossLow, across);
                acrossHigh = std::max(acrossHigh, across);
            }
        }
        quotient += stepQuotient;
        remainder += stepRemainder;
        // Both remainders were below the denominator, so their sum is less than twice it and one
        // carry is enough.
        if (remainder >= denominator) {
            remainder -= denominator;
            ++quotient;
        }
    }
    // The starting extremes leave changedFirst above changedLast when no pixel changed, and
    // touched then stays empty.
    if (changedFirst <= changedLast)
        touched = xMajor ? TPixelRect{changedFirst, acrossLow, changedLast + 1, acrossHigh + 1}
                         : TPixelRect{acrossLow, changedFirst, acrossHigh + 1, changedLast + 1};
    return touched;
}

TPixelRect TRaster::FillPolygon(std::span<const TPoint> points, std::uint32_t pixel)
{
    TPixelRect touched;
    if (points.size() < 3)
        return touched;

    // Doubled coordinates put pixel centres on odd and vertices on even
    // values, so a scan line never passes through a vertex. For row y the
    // first pixel at or right of an edge's crossing is ceil(N / D) with
    // N = (2 ax - 1) H + (2y + 1 - 2 ay)(bx - ax) and D = 2H; N grows by
    // 2 (bx - ax) from row to row, so only the first row needs a division.
    FEdges.clear();
    // Starting from an empty range means the row loop does not run when no edge reaches the
    // buffer.
    int firstRow = FHeight;
    int endRow = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        TPoint a = points[i];
        TPoint b = points[(i + 1) % points.size()];
        // A horizontal edge crosses no row's centre line, so it adds nothing to the winding.
        if (a.Y == b.Y)
            continue;
        int direction = 1;
        if (a.Y > b.Y) {
            std::swap(a, b);
            direction = -1;
        }
        // An edge covers rows a.Y up to but not including b.Y, so where two edges meet at a vertex
        // no row counts the joint twice.
        const int first = static_cast<int>(Clamp64(a.Y, 0, FHeight));
        const int end = static_cast<int>(Clamp64(b.Y, 0, FHeight));
        if (first >= end)
            continue;
        const Int128 height = Int128{b.Y} - a.Y;
        const Int128 denominator = 2 * height;
        // For an edge from (0, 0) to (3, 2) row 0 gives 1 / 4, so the boundary is 1: the edge
        // crosses at x = 0.75, and pixel 1 is the first with its centre to the right.
        const Int128 numerator =
            (2 * Int128{a.X} - 1) * height + (2 * Int128{first} + 1 - 2 * Int128{a.Y}) * (Int128{b.X} - a.X);
        const Int128 step = 2 * (Int128{b.X} - a.X);
        const Int128 quotient = FloorDiv(numerator, denominator);
        const Int128 stepQuotient = FloorDiv(step, denominator);
        FEdges.push_back({first, end, direction, static_cast<std::int64_t>(quotient),
                          static_cast<std::int64_t>(numerator - quotient * denominator),
                          static_cast<std::int64_t>(denominator), static_cast<std::int64_t>(stepQuotient),
                          static_cast<std::int64_t>(step - stepQuotient * denominator)});
        firstRow = std::min(firstRow, first);
        endRow = std::max(endRow, end);
    }

    for (int y = firstRow; y < endRow; ++y) {
        FCrossings.clear();
        for (TEdge& edge : FEdges) {
            if (y < edge.FirstRow || y >= edge.EndRow)
                continue;
            const Int128 boundary = Int128{edge.Quotient} + (edge.Remainder > 0 ? 1 : 0);
            // A crossing outside the buffer is moved to its side, not dropped, because the winding
            // count still needs its direction.
            FCrossings.push_back({Clamp(boundary, 0, FWidth), edge.Direction});
            // The edge advances once per row it covers. Rows must therefore be visited in order
            // without gaps, starting no later than the edge's FirstRow.
            edge.Quotient += edge.StepQuotient;
            edge.Remainder += edge.StepRemainder;
            if (edge.Remainder >= edge.Denominator) {
                edge.Remainder -= edge.Denominator;
                ++edge.Quotient;
            }
        }
        SortRow(FCrossings, [](const TCrossing& crossing) { return crossing.Boundary; });
        // A span opens when the count leaves zero and closes when it returns. Directions 1, 1, -1,
        // -1 at 2, 4, 6, 8 give one span [2, 8), so overlapping parts stay filled.
        int winding = 0;
        int spanStart = 0;
        for (const TCrossing& crossing : FCrossings) {
            const int before = winding;
            winding += crossing.Direction;
            if (before == 0 && winding != 0)
                spanStart = crossing.Boundary;
            else if (before != 0 && winding == 0 && spanStart < crossing.Boundary)
                FillSpan(y, spanStart, crossing.Boundary, pixel, touched);
        }
    }
    return touched;
}
