#include "Figure.h"

#include "Exceptions.h"
#include "ExtendedTrig.h"
#include "RoundHalfEven.h"

#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;

constexpr std::array<std::int32_t, VertexCount> ResetX{50, 105, 250, 275, 50, 140, 140, 145, 145, 275};
constexpr std::array<std::int32_t, VertexCount> ResetY{200, 275, 275, 200, 195, 30, 195, 195, 15, 195};

std::int32_t Scaled(std::int32_t coordinate, double k) { return ToInt32(RoundProduct(coordinate, k)); }

} // namespace

void ResetFigure(TFigure& figure)
{
    figure.CenterX = 200;
    figure.CenterY = 200;
    for (int i = 0; i < VertexCount; ++i) {
        figure.PointX[static_cast<std::size_t>(i)] = ResetX[static_cast<std::size_t>(i)];
        figure.PointY[static_cast<std::size_t>(i)] = ResetY[static_cast<std::size_t>(i)];
    }
}

// Each operation below fills a copy and stores it only when every coordinate
// has succeeded, so that a failure leaves the figure as it was.

void ScaleFigure(TFigure& figure, double k)
{
    TFigure result = figure;
    if (k == 1.0)
        ResetFigure(result);
    for (std::size_t i = 0; i < VertexCount; ++i) {
        result.PointX[i] = Scaled(result.PointX[i], k);
        result.PointY[i] = Scaled(result.PointY[i], k);
    }
    result.CenterX = Scaled(result.CenterX, k);
    result.CenterY = Scaled(result.CenterY, k);
    figure = result;
}

void RotateFigure(TFigure& figure, std::int32_t n)
{
    const double a = (static_cast<double>(n) * Pi) / 180.0;
    // Evaluated with a 64-bit significand and rounded to double, which is how
    // the angles the lessons use (30 degrees among them) are meant to come out.
    const double c = ExtendedCos(a);
    const double s = ExtendedSin(a);
    const std::int64_t cx = figure.CenterX;
    const std::int64_t cy = figure.CenterY;

    TFigure result = figure;
    for (std::size_t i = 0; i < VertexCount; ++i) {
        const double dx = static_cast<double>(figure.PointX[i] - cx);
        const double dy = static_cast<double>(figure.PointY[i] - cy);
        result.PointX[i] = ToInt32(cx + RoundHalfEven(dx * c) - RoundHalfEven(dy * s));
        result.PointY[i] = ToInt32(cy + RoundHalfEven(dx * s) + RoundHalfEven(dy * c));
    }
    figure = result;
}

void TranslateFigure(TFigure& figure, std::int32_t dx, std::int32_t dy)
{
    TFigure result = figure;
    result.CenterX = ToInt32(std::int64_t{figure.CenterX} + dx);
    result.CenterY = ToInt32(std::int64_t{figure.CenterY} - dy);
    for (std::size_t i = 0; i < VertexCount; ++i) {
        result.PointX[i] = ToInt32(std::int64_t{figure.PointX[i]} + dx);
        result.PointY[i] = ToInt32(std::int64_t{figure.PointY[i]} - dy);
    }
    figure = result;
}
