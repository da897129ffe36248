#pragma once

#include "Colors.h"
#include "Types.h"

#include <string>

class QWidget;
class TForm;

// A control placed on a form at a fixed position in the form's client area.
class TControl : public TObject {
public:
    const std::string& Name() const { return FName; }
    TForm* Parent() const { return FParent; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);

    // clDefault follows the parent's colour.
    TColor Color() const { return FColor; }
    virtual void SetColor(TColor color);
    // The colour this control paints with, clDefault and system colours resolved.
    TColor ResolvedColor() const;

    // -1 for a control that takes no keyboard focus.
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int order) { FTabOrder = order; }

    QWidget* Widget() const { return FWidget; }

protected:
    TControl(TForm* parent, QWidget* widget, std::string name);

private:
    TForm* FParent;
    QWidget* FWidget;
    std::string FName;
    TColor FColor = clDefault;
    int FTabOrder = -1;
};
