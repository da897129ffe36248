/*
 * Describes the plotted curve in Russian by running PlotCurve again on a canvas that only records
 * extremes, so the text rests on the same pixel rounding as a plot made with the same arguments.
 * An exception from PlotCurve passes through, and no text is returned.
 */
#include "CurveDescription.h"

#include "FigureDescription.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Keeps the box around every point the plot goes through.
struct TBounds {
    // Inverted limits let the first point replace all four edges.
    std::int64_t Left = std::numeric_limits<std::int64_t>::max();
    std::int64_t Top = std::numeric_limits<std::int64_t>::max();
    std::int64_t Right = std::numeric_limits<std::int64_t>::min();
    std::int64_t Bottom = std::numeric_limits<std::int64_t>::min();

    void MoveTo(std::int32_t x, std::int32_t y) { LineTo(x, y); }
    void LineTo(std::int32_t x, std::int32_t y)
    {
        Left = std::min<std::int64_t>(Left, x);
        Right = std::max<std::int64_t>(Right, x);
        Top = std::min<std::int64_t>(Top, y);
        Bottom = std::max<std::int64_t>(Bottom, y);
    }
};

} // namespace

std::string DescribeCurve(const TCurveSamples& samples, int n, int width, int height, double plotScale)
{
    TBounds bounds;
    PlotCurve(samples, n, bounds, height, plotScale);
    char scale[64];
    // %.15g drops trailing zeros: 100.0 becomes 100.
    std::snprintf(scale, sizeof scale, "%.15g", plotScale);
    return std::string("Кривая x = sin 3t, y = cos t в масштабе ") + scale + " пикселей на единицу. Кривая " +
           DescribePlacement(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom, width, height) + ".";
}
