#pragma once

#include <cstdint>

// Rounds to the nearest integer, ties to the even neighbour. Throws EInvalidOp
// for a value that is not a number or whose rounded value lies outside the
// signed 64-bit range.
std::int64_t RoundHalfEven(double v);
