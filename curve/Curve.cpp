#include "Curve.h"

#include "ExtendedTrig.h"

#include <cmath>

int SampleCurve(TCurveSamples& samples)
{
    constexpr double Pi = 3.141592653589793;
    const double step = Pi / 50.0;
    const double bound = 2.0 * Pi;
    double t = 0.0;
    int n = 0;
    // t must grow by addition: 100 additions of the step stay just below the
    // bound, where 100 times the step would not, and so give 101 samples.
    while (t <= bound) {
        ++n;
        const double angle = 3.0 * t;
        samples.CurveX[static_cast<std::size_t>(n)] = ExtendedSin(angle);
        samples.CurveY[static_cast<std::size_t>(n)] = ExtendedCos(t);
        t = t + step;
    }
    return n;
}
