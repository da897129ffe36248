#pragma once

#include "Exceptions.h"
#include "RoundHalfEven.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

inline constexpr int CurveCapacity = 1000;

// Samples of the curve x = sin 3t, y = cos t in curve units, indexed from 1
// to CurveCapacity (entry 0 is unused).
struct TCurveSamples {
    std::array<double, CurveCapacity + 1> CurveX{};
    std::array<double, CurveCapacity + 1> CurveY{};
};

// Samples t from 0 to 2 pi in steps of pi / 50, t growing by addition, and
// returns the number of samples taken (101).
int SampleCurve(TCurveSamples& samples);

namespace curve_detail {

// A sample's distance from the extent, in curve units. Two finite samples can
// lie further apart than the double range, and that difference is an
// overflow like any other infinite result of finite values.
inline double Offset(double value, double minimum)
{
    const double offset = value - minimum;
    if (std::isinf(offset))
        throw EOverflow();
    return offset;
}

inline std::int32_t PixelOffset(double offset, double plotScale) { return ToInt32(RoundProduct(offset, plotScale)); }

inline std::int32_t FlippedRow(std::int32_t h, double offset, double plotScale)
{
    const std::int64_t rounded = RoundProduct(offset, plotScale);
    // h minus a 64-bit value may leave even 64 bits; any result outside 32
    // bits is a range error.
    if (rounded < std::int64_t{h} - std::numeric_limits<std::int32_t>::max() ||
        rounded > std::int64_t{h} - std::numeric_limits<std::int32_t>::min())
        throw ERangeError();
    return static_cast<std::int32_t>(std::int64_t{h} - rounded);
}

} // namespace curve_detail

// Draws samples 1 to n as one polyline on a canvas (anything with MoveTo and
// LineTo) of height h: xmin on x = 0, ymin on y = h, plotScale pixels per
// curve unit. A coordinate that cannot be formed stops the plot at that
// sample with EOverflow, EInvalidOp or ERangeError; what was drawn stays.
template <class Canvas> void PlotCurve(const TCurveSamples& samples, int n, Canvas& canvas, std::int32_t h, double plotScale)
{
    double xmin = samples.CurveX[1];
    double xmax = samples.CurveX[1];
    double ymin = samples.CurveY[1];
    double ymax = samples.CurveY[1];
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
        if (samples.CurveX[i] < xmin)
            xmin = samples.CurveX[i];
        if (samples.CurveX[i] > xmax)
            xmax = samples.CurveX[i];
        if (samples.CurveY[i] < ymin)
            ymin = samples.CurveY[i];
        if (samples.CurveY[i] > ymax)
            ymax = samples.CurveY[i];
    }
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
        const std::int32_t px = curve_detail::PixelOffset(curve_detail::Offset(samples.CurveX[i], xmin), plotScale);
        const std::int32_t py = curve_detail::FlippedRow(h, curve_detail::Offset(samples.CurveY[i], ymin), plotScale);
        if (i == 1)
            canvas.MoveTo(px, py);
        else
            canvas.LineTo(px, py);
    }
}
