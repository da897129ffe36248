#include "TControl.h"

#include "TWidgetPeer.h"

#include <map>
#include <utility>

namespace {

// Every control by its element, for the events the page sends.
std::map<int, TControl*>& Controls()
{
    static std::map<int, TControl*> controls;
    return controls;
}

} // namespace

TControl* ControlOfElement(int id)
{
    const auto found = Controls().find(id);
    return found == Controls().end() ? nullptr : found->second;
}

TControl::TControl(TForm* parent, std::unique_ptr<TWidgetPeer> peer, std::string name)
    : FParent(parent), FPeer(std::move(peer)), FName(std::move(name))
{
    TDom::SetName(FPeer->Id, FName);
    Controls()[FPeer->Id] = this;
}

TControl::~TControl() { Controls().erase(FPeer->Id); }

int TControl::Left() const { return FPeer->Left; }
int TControl::Top() const { return FPeer->Top; }
int TControl::Width() const { return FPeer->Width; }
int TControl::Height() const { return FPeer->Height; }

void TControl::ApplyBounds(int left, int top, int width, int height)
{
    FPeer->Left = left;
    FPeer->Top = top;
    FPeer->Width = width;
    FPeer->Height = height;
    TDom::SetBounds(FPeer->Id, left, top, width, height);
}
