#pragma once

// The sine and cosine of a double, evaluated with the 64-bit significand of
// x87's extended format and rounded to double: how the figure's rotation and
// the curve's samples are meant to come out, on every platform alike.
double ExtendedSin(double x);
double ExtendedCos(double x);
