#pragma once

#include "Colors.h"
#include "Types.h"

#include <memory>
#include <string>

class TForm;
// What stands for a control in its widget set: a Qt widget on the desktop,
// an element of the page in a browser.
class TWidgetPeer;

// A control placed on a form at a fixed position in the form's client area.
class TControl : public TObject {
public:
    ~TControl() override;

    const std::string& Name() const { return FName; }
    TForm* Parent() const { return FParent; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // The laid-out bounds. The control keeps them while its text fits at the
    // current font and grows from its left and top just enough where it would
    // not.
    void SetBounds(int left, int top, int width, int height);
    // The form tells its controls once it is on the screen or its font has
    // changed: from then on a control fits itself to its text at every
    // change of bounds or caption.
    void FitToFont();

    // clDefault follows the parent's colour.
    TColor Color() const { return FColor; }
    virtual void SetColor(TColor color);
    // The colour this control paints with, clDefault and system colours resolved.
    TColor ResolvedColor() const;
    // The colour to write this control's text in: the theme's or page's own
    // where it reads on the resolved colour, else black or white.
    TColor ReadableTextColorOn(TColor preferred) const { return ReadableTextColor(preferred, ResolvedColor()); }

    // -1 for a control that takes no keyboard focus.
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int order) { FTabOrder = order; }

    TWidgetPeer& Peer() const { return *FPeer; }

protected:
    TControl(TForm* parent, std::unique_ptr<TWidgetPeer> peer, std::string name);
    // The least size that shows the control's text whole at its current
    // font; zero where any size does.
    virtual TSize NeededSize() const { return {}; }
    // Takes the laid-out bounds, or grows them where the text would not fit
    // once the form has had its controls fitted.
    void Refit();

private:
    // Places the control's own element; the widget set's part of Refit.
    void ApplyBounds(int left, int top, int width, int height);

    TForm* FParent;
    std::unique_ptr<TWidgetPeer> FPeer;
    std::string FName;
    TColor FColor = clDefault;
    int FTabOrder = -1;
    int FLeft = 0;
    int FTop = 0;
    TSize FLaidOut;
    bool FFitsToFont = false;
};
