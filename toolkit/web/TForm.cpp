#include "TForm.h"

#include "TApplication.h"
#include "TControl.h"
#include "TWidgetPeer.h"

TForm::TForm() : FPeer(std::make_unique<TWidgetPeer>(TDom::TKind::Form, 0)) {}

TForm::~TForm()
{
    // The controls' elements go before the form's own.
    FControls.clear();
}

std::string TForm::Caption() const { return FPeer->Text; }

void TForm::SetCaption(const std::string& caption)
{
    FPeer->Text = caption;
    TDom::SetText(FPeer->Id, caption);
}

// The page is the form's screen: its position there is kept, and the page
// lays the form out where the browser shows it.
int TForm::Left() const { return FPeer->Left; }
int TForm::Top() const { return FPeer->Top; }

void TForm::SetPosition(int left, int top)
{
    FPeer->Left = left;
    FPeer->Top = top;
}

int TForm::ClientWidth() const { return FPeer->Width; }
int TForm::ClientHeight() const { return FPeer->Height; }

void TForm::SetClientSize(int width, int height)
{
    FPeer->Width = width;
    FPeer->Height = height;
    TDom::SetBounds(FPeer->Id, 0, 0, width, height);
}

bool TForm::Visible() const { return FPeer->Visible; }

void TForm::Show()
{
    FPeer->Visible = true;
    TDom::SetVisible(FPeer->Id, true);
    // A form that appears measures its captions at the page's font, and
    // starts with the keyboard focus on its first control.
    if (!FControlsFitted)
        FitControls();
    if (FPeer->FirstFocus != 0)
        TDom::Focus(FPeer->FirstFocus);
}

void TForm::Hide()
{
    FPeer->Visible = false;
    TDom::SetVisible(FPeer->Id, false);
}

void TForm::Close()
{
    Hide();
    if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
}

TColor TForm::ResolvedColor() const { return TDom::Background(FPeer->Id); }

void TForm::SetName(const std::string& name) { TDom::SetName(FPeer->Id, name); }

void TForm::ArrangeTabOrder(const std::vector<TControl*>& focusable)
{
    std::vector<int> ids;
    for (const TControl* control : focusable)
        ids.push_back(control->Peer().Id);
    FPeer->FirstFocus = ids.empty() ? 0 : ids.front();
    TDom::ArrangeTabOrder(FPeer->Id, ids);
}
