#include "RoundHalfEven.h"

#include "Exceptions.h"

#include <cmath>

std::int64_t RoundHalfEven(double v)
{
    // The default rounding mode is to nearest with ties to even, and nothing in
    // the program changes it.
    const double rounded = std::nearbyint(v);
    constexpr double Limit = 9223372036854775808.0; // 2^63
    if (!(rounded >= -Limit && rounded < Limit))
        throw EInvalidOp();
    return static_cast<std::int64_t>(rounded);
}
