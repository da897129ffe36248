#pragma once

#include <cstdint>

// A colour as the toolkit stores it: a plain RGB value (red in the low byte),
// a system colour (SystemColorBase plus its index) or clDefault, which a
// control resolves through its parent.
using TColor = std::uint32_t;

constexpr TColor RGBToColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return TColor{red} | (TColor{green} << 8) | (TColor{blue} << 16);
}

constexpr std::uint8_t Red(TColor color) { return static_cast<std::uint8_t>(color); }
constexpr std::uint8_t Green(TColor color) { return static_cast<std::uint8_t>(color >> 8); }
constexpr std::uint8_t Blue(TColor color) { return static_cast<std::uint8_t>(color >> 16); }

inline constexpr TColor SystemColorBase = 0x80000000u;
inline constexpr TColor clDefault = 0x20000000u;
inline constexpr TColor clBlack = RGBToColor(0, 0, 0);
inline constexpr TColor clWhite = RGBToColor(255, 255, 255);
inline constexpr TColor clBtnFace = SystemColorBase | 15;
inline constexpr TColor clGradientActiveCaption = SystemColorBase | 27;
inline constexpr TColor clGradientInactiveCaption = SystemColorBase | 28;
inline constexpr TColor clForm = SystemColorBase | 33;

constexpr bool IsSystemColor(TColor color) { return (color & SystemColorBase) != 0; }

// The RGB value of a system colour, given the window background of the
// desktop's palette, with the classic caption gradients; a plain RGB value
// is returned unchanged. clDefault has no value of its own and must be
// resolved by the control first.
TColor SystemColorToRGB(TColor color, TColor windowBackground);

// WCAG 2 relative luminance of an RGB colour, 0 (black) to 1 (white).
double RelativeLuminance(TColor rgb);
// WCAG 2 contrast ratio of two RGB colours, 1 to 21.
double ContrastRatio(TColor a, TColor b);
// The colour to write text in on background: preferred where it reads there
// (a contrast of at least 4.5 : 1), else black or white, whichever reads
// better. A dark desktop theme's light text stays light on dark controls and
// turns dark on the light caption colours.
TColor ReadableTextColor(TColor preferred, TColor background);
