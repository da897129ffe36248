/*
 * Builds a form's controls from a parsed layout and later passes font and colour changes on to
 * them. Loading first creates the controls, then links labels to the controls they name, and last
 * sorts the focusable ones for the keyboard. The form owns the controls; labels and the tab order
 * are handed plain pointers to them.
 */
#include "TForm.h"

#include "Layout.h"
#include "TButton.h"
#include "TControl.h"
#include "TEdit.h"
#include "TLabel.h"
#include "TPaintBox.h"

#include <algorithm>
#include <stdexcept>

// Setting a control's own colour again is not idle: clDefault and system colours are resolved
// anew, and edits and labels choose their text colour again.
void TForm::RefreshColors()
{
    for (const auto& control : FControls)
        control->SetColor(control->Color());
}

void TForm::FitControls()
{
    FControlsFitted = true;
    for (const auto& control : FControls)
        control->FitToFont();
}

TControl* TForm::FindComponent(const std::string& name) const
{
    // The first match in layout order wins; an unknown name gives null.
    for (const auto& control : FControls)
        if (control->Name() == name)
            return control.get();
    return nullptr;
}

void TForm::RegisterHandler(const std::string& name, TNotifyEvent handler) { FHandlers[name] = std::move(handler); }

void TForm::LoadLayout(const std::string& resource)
{
    const TFormLayout form = ParseLayout(LayoutResource(resource), resource);
    SetName(form.Name);
    SetCaption(form.Caption);
    SetPosition(form.Left, form.Top);
    SetClientSize(form.ClientWidth, form.ClientHeight);

    for (const TControlLayout& layout : form.Controls) {
        std::unique_ptr<TControl> control;
        if (layout.Class == "TLabel") {
            auto label = std::make_unique<TLabel>(this, layout.Name);
            label->SetCaption(layout.Caption);
            control = std::move(label);
        } else if (layout.Class == "TEdit") {
            auto edit = std::make_unique<TEdit>(this, layout.Name);
            edit->SetAccessibleName(layout.AccessibleName);
            control = std::move(edit);
        } else if (layout.Class == "TButton") {
            auto button = std::make_unique<TButton>(this, layout.Name);
            button->SetCaption(layout.Caption);
            if (!layout.OnClick.empty()) {
                const auto found = FHandlers.find(layout.OnClick);
                if (found == FHandlers.end())
                    throw std::logic_error("layout names unknown handler " + layout.OnClick);
                // The button gets a copy, so registering another handler under this name later
                // does not change it.
                button->OnClick = found->second;
            }
            control = std::move(button);
        } else if (layout.Class == "TPaintBox") {
            control = std::make_unique<TPaintBox>(this, layout.Name);
        } else {
            throw std::logic_error("layout names unknown class " + layout.Class);
        }
        control->SetBounds(layout.Left, layout.Top, layout.Width, layout.Height);
        control->SetColor(layout.Color);
        control->SetTabOrder(layout.TabOrder);
        FControls.push_back(std::move(control));
    }

    // A label names controls that may come after it in the layout.
    for (const TControlLayout& layout : form.Controls) {
        if (layout.LabelFor.empty())
            continue;
        // Null when the first control of that name is not a TLabel; the check below then throws as
        // it does for an unknown target.
        auto* label = FindControl<TLabel>(layout.Name);
        std::vector<TControl*> targets;
        for (const std::string& target : layout.LabelFor) {
            TControl* control = FindComponent(target);
            if (label == nullptr || control == nullptr)
                throw std::logic_error("layout labels an unknown control " + target);
            targets.push_back(control);
        }
        label->SetLabelled(targets);
    }

    std::vector<TControl*> focusable;
    for (const auto& control : FControls)
        if (control->TabOrder() >= 0)
            focusable.push_back(control.get());
    // Negative orders were left out above, and equal ones keep their layout order: 2, 0, -1, 0
    // gives the second control, the fourth, then the first.
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    ArrangeTabOrder(focusable);
}
