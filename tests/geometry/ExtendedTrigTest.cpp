#include "ExtendedTrig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

struct TrigRow {
    const char* Name;
    int Degrees;
    // The desktop build's results, as x87's extended format rounds them.
    std::uint64_t Cos;
    std::uint64_t Sin;
};

// Emscripten's C++ library has no std::bit_cast.
std::uint64_t Bits(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class ExtendedTrigRows : public testing::TestWithParam<TrigRow> {};

TEST_P(ExtendedTrigRows, AreTheExtendedFormatsRoundedToDouble)
{
    const TrigRow& row = GetParam();
    constexpr double Pi = 3.141592653589793;
    const double angle = (static_cast<double>(row.Degrees) * Pi) / 180.0;
    EXPECT_EQ(Bits(ExtendedCos(angle)), row.Cos) << row.Degrees;
    EXPECT_EQ(Bits(ExtendedSin(angle)), row.Sin) << row.Degrees;
}

// Thirty degrees comes out just below a half. The others are the angles
// nearest to zero where a sine or cosine rounded once to double, straight
// from a wider format, is one unit in the last place away from the
// extended format's twice-rounded result.
INSTANTIATE_TEST_SUITE_P(Rows, ExtendedTrigRows,
                         testing::Values(TrigRow{"Thirty", 30, 0x3febb67ae8584cab, 0x3fdfffffffffffff},
                                         TrigRow{"ThreeHundredFiftyOne", 351, 0x3fef9b24942fe45b, 0xbfc4060b67a8537e},
                                         TrigRow{"MinusThreeHundredFiftyOne", -351, 0x3fef9b24942fe45b,
                                                 0x3fc4060b67a8537e},
                                         TrigRow{"FiveHundredEighty", 580, 0xbfe8836fa2cf5040, 0xbfe491b7523c1614},
                                         TrigRow{"TwoThousandEightHundredEightyThree", 2883, 0x3feff4c5ed12e622,
                                                 0x3faacbc748efc41f},
                                         TrigRow{"FourThousandEightHundredSixtyFour", 4864, 0xbfefec0b7170fffd,
                                                 0xbfb1db8f6d6a4e02}),
                         [](const testing::TestParamInfo<TrigRow>& info) { return info.param.Name; });

} // namespace
