#pragma once

#include "Types.h"

// How many device pixels the picture's one pixel becomes on a screen.
//
// The picture is exact pixels, so it is only ever scaled by a whole number:
// at 125 % or 150 % a fractional scale would draw its one-pixel lines one
// device pixel wide in some places and two in others. The screen's ratio of
// device pixels to 100 % pixels is rounded down, and then lowered a step at
// a time while the window, its frame included, would not fit on the
// screen's free area at that scale. A window that does not fit even at 1
// keeps 1. Where the ratio was only rounded down, the text follows the
// screen's resolution all the same and the controls grow where it would not
// fit; where the scale stepped down, the text steps down with it.
class TScaleRule {
public:
    // The largest frame a desktop puts around a window at 100 %: a title
    // bar and a border on each side.
    static constexpr TSize FrameAllowance = {16, 40};

    // ratio: the screen's device pixels per 100 % pixel; window: the
    // window's client size at 100 %; available: the screen's free area in
    // device pixels.
    static int WholeScale(double ratio, TSize window, TSize available);
};
