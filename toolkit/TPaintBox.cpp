#include "TPaintBox.h"

#include "DesktopColors.h"
#include "TForm.h"

TColor TPaintBox::ResolveBrush(TColor color) const
{
    // A brush in the default colour takes the paint box's colour, which
    // follows the form's: the clearing colour is exactly the form's background.
    if (color == clDefault)
        return ResolvedColor();
    return DesktopSystemColorToRGB(color, Parent()->ResolvedColor());
}

void TPaintBox::Invalidate(const TPixelRect& rect)
{
    if (rect.IsEmpty())
        return;
    FDirty = Union(FDirty, rect);
    ScheduleFlush();
}
