/*
 * Draws shapes into the paint box's raster and reports the touched pixels to the paint box, which
 * gathers them for its next flush. Brush colours are resolved at each call, so a default brush
 * follows the form's present colour. MoveTo and LineTo share the pen position, which the shapes
 * leave alone.
 */
#include "TCanvas.h"

#include "Raster.h"
#include "TPaintBox.h"

#include <algorithm>

namespace {

std::uint32_t PenPixel() { return TPaintBox::Pixel(clBlack); }

} // namespace

TCanvas::TCanvas(TPaintBox& owner) : FOwner(owner) {}

int TCanvas::Width() const { return FOwner.Width(); }
int TCanvas::Height() const { return FOwner.Height(); }

void TCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    // Corners may come in either order; 64 bits keep left + 1 and right - 1 from overflowing at
    // the ends of the 32-bit range.
    const std::int64_t left = std::min(x1, x2);
    const std::int64_t right = std::max(x1, x2);
    const std::int64_t top = std::min(y1, y2);
    const std::int64_t bottom = std::max(y1, y2);
    if (left == right || top == bottom)
        return;
    const std::uint32_t brush = TPaintBox::Pixel(FOwner.ResolveBrush(Brush.Color));
    const std::uint32_t pen = PenPixel();
    TRaster& raster = FOwner.Raster();
    TPixelRect touched = raster.FillRect(left + 1, top + 1, right - 1, bottom - 1, brush);
    touched = Union(touched, raster.FillRect(left, top, right, top + 1, pen));
    touched = Union(touched, raster.FillRect(left, bottom - 1, right, bottom, pen));
    touched = Union(touched, raster.FillRect(left, top, left + 1, bottom, pen));
    touched = Union(touched, raster.FillRect(right - 1, top, right, bottom, pen));
    // One rectangle over the whole raster leaves no pixel transparent.
    if (left <= 0 && top <= 0 && right >= raster.Width() && bottom >= raster.Height())
        FOwner.CoverBackground();
    FOwner.Invalidate(touched);
}

void TCanvas::Polygon(std::span<const TPoint> points)
{
    if (points.empty())
        return;
    TRaster& raster = FOwner.Raster();
    TPixelRect touched = raster.FillPolygon(points, TPaintBox::Pixel(FOwner.ResolveBrush(Brush.Color)));
    const std::uint32_t pen = PenPixel();
    // Drawn after the fill so that the outline stays on top; the modulo closes the shape: of three
    // points, 2 joins 0.
    for (std::size_t i = 0; i < points.size(); ++i)
        touched = Union(touched, raster.Line(points[i], points[(i + 1) % points.size()], pen));
    FOwner.Invalidate(touched);
}

void TCanvas::MoveTo(std::int32_t x, std::int32_t y) { FPenPos = {x, y}; }

void TCanvas::LineTo(std::int32_t x, std::int32_t y)
{
    TRaster& raster = FOwner.Raster();
    FOwner.Invalidate(raster.Line(FPenPos, {x, y}, PenPixel()));
    FPenPos = {x, y};
}
