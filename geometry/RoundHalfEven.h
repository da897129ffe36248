#pragma once

#include <cstdint>

// Rounds to the nearest integer, ties to the even neighbour. Throws EInvalidOp
// for a value that is not a number or whose rounded value lies outside the
// signed 64-bit range.
std::int64_t RoundHalfEven(double v);

// The product a * b rounded as above; EOverflow for an infinite product of
// finite factors.
std::int64_t RoundProduct(double a, double b);

// value as a 32-bit integer; ERangeError when it does not fit.
std::int32_t ToInt32(std::int64_t value);
