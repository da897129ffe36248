#include "ExtendedTrig.h"

#include <cfloat>
#include <cmath>

static_assert(LDBL_MANT_DIG == 64, "long double must be x87's extended format here");

// long double is the extended format itself.
double ExtendedSin(double x) { return static_cast<double>(std::sin(static_cast<long double>(x))); }
double ExtendedCos(double x) { return static_cast<double>(std::cos(static_cast<long double>(x))); }
