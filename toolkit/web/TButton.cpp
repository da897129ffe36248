#include "TButton.h"

#include "TApplication.h"
#include "TWidgetPeer.h"

TButton::TButton(TForm* parent, std::string name)
    : TControl(parent, std::make_unique<TWidgetPeer>(TDom::TKind::Button, parent->Peer().Id), std::move(name))
{
}

std::string TButton::Caption() const { return FCaption; }

void TButton::SetCaption(const std::string& caption)
{
    FCaption = caption;
    TDom::SetText(Peer().Id, caption);
    Refit();
}

// The caption with the browser's own padding and border around it.
TSize TButton::NeededSize() const { return TDom::NeededSize(Peer().Id); }
