/*
 * Checks rounding of a double to a 64-bit integer, with ties going to the even neighbour. One
 * table holds both outcomes: a row with a number expects that result, and a row without one
 * expects EInvalidOp with its exact message.
 */
#include "Exceptions.h"
#include "RoundHalfEven.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

struct RoundRow {
    const char* Name;
    double Value;
    std::optional<std::int64_t> Expected; // empty: invalid operation
};

void PrintTo(const RoundRow& row, std::ostream* os) { *os << row.Name; }

class RoundHalfEvenTable : public testing::TestWithParam<RoundRow> {};

TEST_P(RoundHalfEvenTable, RoundsOrFails)
{
    const RoundRow& row = GetParam();
    // Tests whether a result is present, not whether it is nonzero, so rows expecting 0 take this
    // branch too.
    if (row.Expected) {
        EXPECT_EQ(RoundHalfEven(row.Value), *row.Expected);
        return;
    }
    try {
        const std::int64_t value = RoundHalfEven(row.Value);
        FAIL() << "rounded to " << value;
    } catch (const EInvalidOp& e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

constexpr double Inf = std::numeric_limits<double>::infinity();

// JustBelowHalf catches rounding done by adding 0.5, since that sum itself rounds up to 1.0. Near
// the limits doubles lie far apart: the largest below 2^63 is 2^63 - 1024, and the next below
// -2^63 is 2048 lower. The range is lopsided: -2^63 fits, 2^63 does not.
const RoundRow RoundRows[] = {
    {"HalfToZero", 0.5, 0},
    {"OneAndAHalfToTwo", 1.5, 2},
    {"TwoAndAHalfToTwo", 2.5, 2},
    {"MinusTwoAndAHalfToMinusTwo", -2.5, -2},
    {"MinusHalfToZero", -0.5, 0},
    {"SevenAndAHalfToEight", 7.5, 8},
    {"FiftyTwoAndAHalfToFiftyTwo", 52.5, 52},
    {"HundredThirtySevenAndAHalfToHundredThirtyEight", 137.5, 138},
    {"JustBelowHalf", 0.49999999999999994, 0},
    {"JustBelowThirtySevenAndAHalf", 37.49999999999999, 37},
    {"Nearest", -82.27241335952168, -82},
    {"LargestBelowTwoTo63", 9223372036854774784.0, 9223372036854774784},
    {"MinusTwoTo63", -9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
    {"TwoTo63", 9223372036854775808.0, std::nullopt},
    {"BelowMinusTwoTo63", -9223372036854777856.0, std::nullopt},
    {"TwoTo64", 18446744073709551616.0, std::nullopt},
    {"PositiveInfinity", Inf, std::nullopt},
    {"NegativeInfinity", -Inf, std::nullopt},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Rows, RoundHalfEvenTable, testing::ValuesIn(RoundRows),
                         [](const testing::TestParamInfo<RoundRow>& info) { return std::string(info.param.Name); });

} // namespace
