#pragma once

#include "Figure.h"

#include <cstdint>
#include <string>

// What a paint area of width x height shows, in words for a screen reader,
// in the language of the window's captions.
inline constexpr const char* PaintAreaName = "Область рисования";
inline constexpr const char* BlankPaintArea = "Область рисования пуста.";

// The frame and the figure as Draw paints them: where the boat lies against
// the area's edges, its centre and its vertices.
std::string DescribeFigure(const TFigure& figure, int width, int height);

// Where a box of pixels [left, right] x [top, bottom] lies in an area of
// width x height, as a predicate: wholly inside, reaching past the named
// edges, or wholly outside. Shared by the figure and the curve.
std::string DescribePlacement(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, int width,
                              int height);
