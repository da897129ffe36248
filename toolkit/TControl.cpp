#include "TControl.h"

#include "TForm.h"

#include <QWidget>

#include <algorithm>
#include <utility>

TControl::TControl(TForm* parent, QWidget* widget, std::string name)
    : FParent(parent), FWidget(widget), FName(std::move(name))
{
}

int TControl::Left() const { return FWidget->x(); }
int TControl::Top() const { return FWidget->y(); }
int TControl::Width() const { return FWidget->width(); }
int TControl::Height() const { return FWidget->height(); }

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
        FWidget->setGeometry(FLeft, FTop, FLaidOut.Width, FLaidOut.Height);
        return;
    }
    const TSize needed = NeededSize();
    FWidget->setGeometry(FLeft, FTop, std::max(FLaidOut.Width, needed.Width), std::max(FLaidOut.Height, needed.Height));
}

void TControl::SetColor(TColor color) { FColor = color; }

TColor TControl::ResolvedColor() const
{
    if (FColor == clDefault)
        return FParent->ResolvedColor();
    return SystemColorToRGB(FColor, FParent->ResolvedColor());
}
