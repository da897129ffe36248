#include "ScaleRule.h"

#include <cmath>

int TScaleRule::WholeScale(double ratio, TSize window, TSize available)
{
    // A ratio meant as a whole number may arrive a rounding error below it.
    const double floored = std::floor(ratio + 1e-6);
    int scale = floored >= 2.0 ? static_cast<int>(std::fmin(floored, 64.0)) : 1;
    const auto fits = [&](int s) {
        return static_cast<long long>(window.Width + FrameAllowance.Width) * s <= available.Width &&
               static_cast<long long>(window.Height + FrameAllowance.Height) * s <= available.Height;
    };
    while (scale > 1 && !fits(scale))
        --scale;
    return scale;
}
