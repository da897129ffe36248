#include "TEdit.h"

#include "TForm.h"
#include "TWidgetPeer.h"

TEdit::TEdit(TForm* parent, std::string name)
    : TControl(parent, std::make_unique<TWidgetPeer>(TDom::TKind::Edit, parent->Peer().Id), std::move(name))
{
}

std::string TEdit::Text() const { return TDom::Text(Peer().Id); }

void TEdit::SetText(const std::string& text) { TDom::SetText(Peer().Id, text); }

void TEdit::SetColor(TColor color)
{
    TControl::SetColor(color);
    TDom::SetColors(Peer().Id, ResolvedColor(), ReadableTextColorOn(TDom::Foreground(Parent()->Peer().Id)));
}

void TEdit::SetAccessibleName(const std::string& name) { TDom::SetAccessibleName(Peer().Id, name); }

// As high as the text needs; typed text scrolls sideways, so any width does.
TSize TEdit::NeededSize() const { return {0, TDom::NeededSize(Peer().Id).Height}; }
