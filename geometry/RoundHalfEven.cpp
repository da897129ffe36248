#include "RoundHalfEven.h"

#include "Exceptions.h"

#include <cmath>
#include <limits>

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

std::int64_t RoundProduct(double a, double b)
{
    const double product = a * b;
    if (std::isinf(product) && std::isfinite(a) && std::isfinite(b))
        throw EOverflow();
    return RoundHalfEven(product);
}

std::int32_t ToInt32(std::int64_t value)
{
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw ERangeError();
    return static_cast<std::int32_t>(value);
}
