#include "ExtendedTrig.h"

#include <cfloat>
#include <cmath>

static_assert(LDBL_MANT_DIG == 113, "long double must be IEEE 754 binary128 here");

namespace {

// Rounds to the nearest value with a 64-bit significand, ties to even, as an
// x87 result is rounded. Rounding the 113-bit result straight to double
// would round once where the extended format rounds twice, and give another
// double wherever the extended value lies on a tie between two doubles.
long double ToExtended(long double value)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    int exponent = 0;
    const long double significand = std::frexp(value, &exponent);
    // Both scalings are exact, and nearbyint rounds to nearest, ties to even.
    return std::ldexp(std::nearbyint(std::ldexp(significand, 64)), exponent - 64);
}

} // namespace

double ExtendedSin(double x) { return static_cast<double>(ToExtended(std::sin(static_cast<long double>(x)))); }
double ExtendedCos(double x) { return static_cast<double>(ToExtended(std::cos(static_cast<long double>(x)))); }
