#include "TLabel.h"

#include "TForm.h"
#include "TWidgetPeer.h"

#include <vector>

TLabel::TLabel(TForm* parent, std::string name)
    : TControl(parent, std::make_unique<TWidgetPeer>(TDom::TKind::Label, parent->Peer().Id), std::move(name))
{
}

std::string TLabel::Caption() const { return FCaption; }

void TLabel::SetCaption(const std::string& caption)
{
    FCaption = caption;
    TDom::SetText(Peer().Id, caption);
    Refit();
}

TSize TLabel::NeededSize() const { return TDom::NeededSize(Peer().Id); }

void TLabel::SetColor(TColor color)
{
    TControl::SetColor(color);
    // The background is a caption colour, the text the page's: the text gives
    // way where the two would not read.
    TDom::SetColors(Peer().Id, color == clDefault ? clDefault : ResolvedColor(),
                    ReadableTextColorOn(TDom::Foreground(Parent()->Peer().Id)));
}

void TLabel::SetLabelled(const std::vector<TControl*>& controls)
{
    std::vector<int> targets;
    for (const TControl* control : controls)
        targets.push_back(control->Peer().Id);
    TDom::SetLabelled(Peer().Id, targets);
}
