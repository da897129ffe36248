#include "TControl.h"

#include "TWidgetPeer.h"

#include <QWidget>

#include <utility>

TControl::TControl(TForm* parent, std::unique_ptr<TWidgetPeer> peer, std::string name)
    : FParent(parent), FPeer(std::move(peer)), FName(std::move(name))
{
}

// The form's widget owns the control's widget.
TControl::~TControl() = default;

int TControl::Left() const { return FPeer->Widget->x(); }
int TControl::Top() const { return FPeer->Widget->y(); }
int TControl::Width() const { return FPeer->Widget->width(); }
int TControl::Height() const { return FPeer->Widget->height(); }

void TControl::ApplyBounds(int left, int top, int width, int height)
{
    FPeer->Widget->setGeometry(left, top, width, height);
}
