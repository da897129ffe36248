// The curve is plotted by the product and by a reference written straight
// from the plotting rules, with a random scale and paint box height, on the
// sampled curve or on random samples. Both must issue the same MoveTo and
// LineTo calls and stop at the same sample with the same error. The sampled
// curve itself is checked against the sampling rules: the number of samples
// and each sample bit for bit, its sine and cosine taken in quadruple
// precision.
#include "Curve.h"
#include "Exceptions.h"
#include "FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// libquadmath's sine and cosine, declared here since its header lies in
// the other compiler's folders.
extern "C" __float128 sinq(__float128);
extern "C" __float128 cosq(__float128);

namespace {

using fuzz::Name;
using fuzz::TFault;

struct TCall {
    bool Move;
    std::int32_t X;
    std::int32_t Y;
    bool operator==(const TCall&) const = default;
};

struct TRecorder {
    std::vector<TCall> Calls;
    void MoveTo(std::int32_t x, std::int32_t y) { Calls.push_back({true, x, y}); }
    void LineTo(std::int32_t x, std::int32_t y) { Calls.push_back({false, x, y}); }
};

// An offset times the scale, rounded ties to even into 64 bits.
TFault Pixel(double value, double minimum, double scale, __int128& out)
{
    const double offset = value - minimum;
    if (std::isinf(offset))
        return TFault::Overflow;
    const double product = offset * scale;
    if (std::isinf(product))
        return TFault::Overflow;
    if (std::isnan(product))
        return TFault::InvalidOp;
    const double rounded = std::nearbyint(product); // ties to even, the default mode
    if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        return TFault::InvalidOp;
    out = static_cast<std::int64_t>(rounded);
    return TFault::None;
}

bool Fits(__int128 value)
{
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

TFault ReferencePlot(const std::vector<double>& xs, const std::vector<double>& ys, std::int32_t h, double scale,
                     std::vector<TCall>& calls)
{
    double xmin = xs[0];
    double ymin = ys[0];
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xmin = std::min(xmin, xs[i]);
        ymin = std::min(ymin, ys[i]);
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        __int128 px = 0;
        __int128 offset = 0;
        if (const TFault fault = Pixel(xs[i], xmin, scale, px); fault != TFault::None)
            return fault;
        if (!Fits(px))
            return TFault::Range;
        if (const TFault fault = Pixel(ys[i], ymin, scale, offset); fault != TFault::None)
            return fault;
        const __int128 py = h - offset;
        if (!Fits(py))
            return TFault::Range;
        calls.push_back({i == 0, static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)});
    }
    return TFault::None;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The sampling rules: t from 0 while t <= 2 pi, one addition of pi / 50 at a
// time, each sample x = sin 3t (3t rounded first) and y = cos t, rounded
// from above double precision. The constants are the rules' own doubles.
void CheckSampling(const TCurveSamples& samples, int n)
{
    const double step = 0.06283185307179587;
    const double bound = 6.283185307179586;
    double t = 0.0;
    int count = 0;
    while (t <= bound) {
        ++count;
        if (count > CurveCapacity)
            fuzz::Violation("", "the rules take more samples than the arrays hold");
        const double x = static_cast<double>(sinq(static_cast<__float128>(3.0 * t)));
        const double y = static_cast<double>(cosq(static_cast<__float128>(t)));
        const auto at = static_cast<std::size_t>(count);
        if (count <= n && (!SameBits(samples.CurveX[at], x) || !SameBits(samples.CurveY[at], y)))
            fuzz::Violation("", "sample " + std::to_string(count) + " is not (sin 3t, cos t) at t = " + std::to_string(t));
        t = t + step;
    }
    if (count != 101 || n != count)
        fuzz::Violation("", "sampled " + std::to_string(n) + " points, the rules " + std::to_string(count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::CountExecution();
    fuzz::TReader reader(data, size);
    const auto mode = reader.Take<std::uint8_t>();
    // The scale comes from ParseReal, which yields finite values only.
    const double scale = mode & 2 ? reader.Take<double>() : static_cast<double>(reader.Take<std::int16_t>()) / 8.0;
    if (!std::isfinite(scale))
        return 0;
    const std::int32_t h = mode & 4 ? reader.Take<std::int32_t>() : 800;

    TCurveSamples samples;
    int n = 0;
    if (mode & 1) {
        n = 1 + reader.Take<std::uint8_t>() % 101;
        for (int i = 1; i <= n; ++i) {
            const auto at = static_cast<std::size_t>(i);
            samples.CurveX[at] = reader.Take<double>();
            samples.CurveY[at] = reader.Take<double>();
            if (!std::isfinite(samples.CurveX[at]) || !std::isfinite(samples.CurveY[at]))
                return 0;
        }
    } else {
        n = SampleCurve(samples);
        CheckSampling(samples, n);
    }
    const std::vector<double> xs(samples.CurveX.begin() + 1, samples.CurveX.begin() + 1 + n);
    const std::vector<double> ys(samples.CurveY.begin() + 1, samples.CurveY.begin() + 1 + n);

    TRecorder canvas;
    TFault fault = TFault::None;
    try {
        PlotCurve(samples, n, canvas, h, scale);
    } catch (const EOverflow&) {
        fault = TFault::Overflow;
    } catch (const EInvalidOp&) {
        fault = TFault::InvalidOp;
    } catch (const ERangeError&) {
        fault = TFault::Range;
    } catch (...) {
        fuzz::Violation("", "undocumented failure");
    }

    std::vector<TCall> expected;
    const TFault expectedFault = ReferencePlot(xs, ys, h, scale, expected);
    const std::string input = "scale " + std::to_string(scale) + ", height " + std::to_string(h) + ", " +
                              std::to_string(n) + (mode & 1 ? " random samples" : " curve samples");
    if (fault != expectedFault)
        fuzz::Violation(input, std::string("ended with ") + Name(fault) + ", the reference with " + Name(expectedFault));
    if (canvas.Calls != expected)
        fuzz::Violation(input, "stopped at sample " + std::to_string(canvas.Calls.size() + 1) + " or drew otherwise than the reference (" +
                                   std::to_string(expected.size()) + " calls)");
    return 0;
}
