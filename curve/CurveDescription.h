#pragma once

#include "Curve.h"

#include <string>

// What the curve window's paint area of width x height shows after samples
// 1 to n were plotted at plotScale, in words for a screen reader: the curve,
// its scale, and whether it is cut off at the area's edges.
std::string DescribeCurve(const TCurveSamples& samples, int n, int width, int height, double plotScale);
