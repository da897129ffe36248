#include "Colors.h"

#include <algorithm>
#include <array>
#include <cstddef>

TColor SystemColorToRGB(TColor color, TColor windowBackground)
{
    switch (color) {
    case clBtnFace:
    case clForm:
        return windowBackground;
    // The classic caption gradients, for a desktop that has none of its own.
    case clGradientActiveCaption:
        return RGBToColor(185, 209, 234);
    case clGradientInactiveCaption:
        return RGBToColor(215, 228, 242);
    default:
        return IsSystemColor(color) ? windowBackground : color & 0xFFFFFFu;
    }
}

namespace {

// x to the power 1/5 for x in (0, 1], by Newton's method from above, which
// falls monotonically to the root.
constexpr double FifthRoot(double x)
{
    double root = 1.0;
    for (int i = 0; i < 200; ++i) {
        const double fourth = root * root * root * root;
        const double next = root - (fourth * root - x) / (5.0 * fourth);
        if (next >= root)
            break;
        root = next;
    }
    return root;
}

// The sRGB transfer function of one 8-bit component. The power 2.4 is
// x^2 times (x^2)^(1/5): a table made by the compiler, so that the readable
// text rule costs the program neither a call into the maths library nor its
// pages at start-up.
constexpr double LinearOf(int component)
{
    const double c = component / 255.0;
    if (c <= 0.04045)
        return c / 12.92;
    const double base = (c + 0.055) / 1.055;
    const double square = base * base;
    return square * FifthRoot(square);
}

constexpr auto LinearTable = [] {
    std::array<double, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] = LinearOf(i);
    return table;
}();

double Linear(std::uint8_t component) { return LinearTable[component]; }

} // namespace

double RelativeLuminance(TColor rgb)
{
    return 0.2126 * Linear(Red(rgb)) + 0.7152 * Linear(Green(rgb)) + 0.0722 * Linear(Blue(rgb));
}

double ContrastRatio(TColor a, TColor b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor ReadableTextColor(TColor preferred, TColor background)
{
    constexpr double Readable = 4.5;
    if (ContrastRatio(preferred, background) >= Readable)
        return preferred;
    return ContrastRatio(clBlack, background) >= ContrastRatio(clWhite, background) ? clBlack : clWhite;
}
