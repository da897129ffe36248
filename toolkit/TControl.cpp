/*
 * Fits a control's shown bounds to its text, starting from the laid-out size, and resolves its
 * colour through its form.
 */
#include "TControl.h"

#include "DesktopColors.h"
#include "TForm.h"

#include <algorithm>

void TControl::SetBounds(int left, int top, int width, int height)
{
    FLeft = left;
    FTop = top;
    FLaidOut = {width, height};
    Refit();
}

void TControl::FitToFont()
{
    FFitsToFont = true;
    Refit();
}

void TControl::Refit()
{
    if (!FFitsToFont) {
        ApplyBounds(FLeft, FTop, FLaidOut.Width, FLaidOut.Height);
        return;
    }
    const TSize needed = NeededSize();
    // Laid out 75 wide, a control needing 90 gets 90, and returns to 75 once its text needs 60.
    ApplyBounds(FLeft, FTop, std::max(FLaidOut.Width, needed.Width), std::max(FLaidOut.Height, needed.Height));
}

void TControl::SetColor(TColor color) { FColor = color; }

TColor TControl::ResolvedColor() const
{
    if (FColor == clDefault)
        return FParent->ResolvedColor();
    return DesktopSystemColorToRGB(FColor, FParent->ResolvedColor());
}
