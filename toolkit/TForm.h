#pragma once

#include "Colors.h"
#include "Types.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TControl;
class TWidgetPeer;

// A top-level window, created hidden. Its controls come from a layout: a
// declarative description of the window and every control on it.
class TForm : public TObject {
public:
    TForm();
    ~TForm() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    int Left() const;
    int Top() const;
    void SetPosition(int left, int top);
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);

    bool Visible() const;
    // Shows the window; its controls are fitted to the font right after it
    // is on the screen, if nothing has fitted them before.
    void Show();
    void Hide();
    void Close();

    // The form's colour is always the toolkit default: the desktop's window
    // background.
    TColor ResolvedColor() const;

    TControl* FindComponent(const std::string& name) const;
    template <class T> T* FindControl(const std::string& name) const;
    // As FindControl, for a control the form's code cannot do without: a
    // layout that lacks it throws std::logic_error.
    template <class T> T* RequireControl(const std::string& name) const;
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return FControls; }

    // Until the window is first shown or its font changes, every control
    // keeps its laid-out bounds: at the font the layout was made for they
    // are what fitting would give, and measuring text loads fonts and
    // shapes the captions, which a window that is not yet on the screen
    // does not need. FitControls tells every control to fit itself from
    // now on.
    void FitControls();
    // The desktop's colours changed: every control takes them again.
    void RefreshColors();

    TWidgetPeer& Peer() const { return *FPeer; }

protected:
    // Handlers must be registered before the layout that names them is loaded.
    void RegisterHandler(const std::string& name, TNotifyEvent handler);
    // Builds the window from a layout held in the program's resources; a
    // layout that does not match the program is a programming error and
    // throws std::logic_error.
    void LoadLayout(const std::string& resource);

private:
    // The widget set's parts of LoadLayout: the window's object name, and
    // the keyboard's order through the focusable controls.
    void SetName(const std::string& name);
    void ArrangeTabOrder(const std::vector<TControl*>& focusable);

    std::unique_ptr<TWidgetPeer> FPeer;
    std::vector<std::unique_ptr<TControl>> FControls;
    std::map<std::string, TNotifyEvent> FHandlers;
    bool FControlsFitted = false;
};

template <class T> T* TForm::FindControl(const std::string& name) const
{
    return dynamic_cast<T*>(FindComponent(name));
}

template <class T> T* TForm::RequireControl(const std::string& name) const
{
    T* control = FindControl<T>(name);
    if (control == nullptr)
        throw std::logic_error("layout lacks the control " + name);
    return control;
}
