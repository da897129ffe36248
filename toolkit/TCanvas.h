#pragma once

#include "Colors.h"
#include "Types.h"

#include <span>

class TPaintBox;

struct TBrush {
    TColor Color = clWhite;
};

// The drawing surface of a paint box, in the paint box's own pixels. The pen
// is solid black and one pixel wide; nothing is anti-aliased, and everything
// is cut at the paint box's edges.
class TCanvas {
public:
    explicit TCanvas(TPaintBox& owner);

    TBrush Brush;

    int Width() const;
    int Height() const;

    // Fills with the brush and frames with the pen: the frame lies on columns
    // x1 and x2 - 1 and rows y1 and y2 - 1.
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // Closes the polygon, fills it with the brush by the nonzero winding rule
    // and outlines it with the pen.
    void Polygon(std::span<const TPoint> points);
    void MoveTo(std::int32_t x, std::int32_t y);
    // Draws from the pen position to (x, y), both ends included, and leaves
    // the pen there.
    void LineTo(std::int32_t x, std::int32_t y);
    TPoint PenPos() const { return FPenPos; }

private:
    TPaintBox& FOwner;
    TPoint FPenPos;
};
