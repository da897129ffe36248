#pragma once

#include <array>
#include <cstdint>

inline constexpr int VertexCount = 10;
inline constexpr int PointCapacity = 101;

// A run of consecutive vertices that is drawn as one closed polygon.
struct TVertexGroup {
    int First;
    int Count;
};

inline constexpr TVertexGroup Hull{0, 4};
inline constexpr TVertexGroup Sail1{4, 3};
inline constexpr TVertexGroup Sail2{7, 3};

// The boat: vertices 0 to VertexCount - 1 and a centre of its own, in pixels of
// the paint area (x to the right, y downwards). Zero until the first reset.
struct TFigure {
    std::array<std::int32_t, PointCapacity> PointX{};
    std::array<std::int32_t, PointCapacity> PointY{};
    std::int32_t CenterX = 0;
    std::int32_t CenterY = 0;

    bool operator==(const TFigure&) const = default;
};

// Puts the boat into its initial shape and place.
void ResetFigure(TFigure& figure);

// Scales about the paint area's origin; a factor of exactly 1 resets first.
// Throws EOverflow, EInvalidOp or ERangeError and then changes nothing.
void ScaleFigure(TFigure& figure, double k);

// Turns the vertices by n degrees about the centre, clockwise on the screen.
// Throws ERangeError for a result outside 32 bits and then changes nothing.
void RotateFigure(TFigure& figure, std::int32_t n);

// Shifts by dx to the right and dy upwards. Throws ERangeError for a result
// outside 32 bits and then changes nothing.
void TranslateFigure(TFigure& figure, std::int32_t dx, std::int32_t dy);
