#include "TApplication.h"

#include "FormatSettings.h"
#include "TButton.h"
#include "TWidgetPeer.h"

#include <emscripten.h>

struct TApplication::TPlatform {
    bool DialogOpen = false;
};

TApplication::TApplication(int& argc, char** argv)
    : FArgc(&argc), FArgv(argv), FPlatform(std::make_unique<TPlatform>())
{
    FormatSettings.DecimalSeparator = TDom::DecimalSeparator();
    FormatSettings.ThousandSeparator = TDom::ThousandSeparator();
    // A page has no program file; the module the page loads has this name.
    FTitle = SAILBOAT_PROGRAM_NAME;
    Application = this;
}

TApplication::~TApplication()
{
    FForms.clear();
    if (Application == this)
        Application = nullptr;
}

// The page shows the icon itself.
void TApplication::Initialize() { FInitialized = true; }

// The page scrolls, and lays its form out anew where the form is wider than
// the browser's window: nothing needs a new start to fit.
bool TApplication::RestartToFit(const TForm&) { return false; }

void TApplication::Run()
{
    if (FMainForm != nullptr)
        FMainForm->Show();
    // The page's events call the program from now on. Leaving main here
    // keeps the runtime, and everything main made, alive.
    emscripten_exit_with_live_runtime();
}

void TApplication::Terminate()
{
    if (FTerminated)
        return;
    FTerminated = true;
    TDom::EndProgram();
}

void TApplication::ShowException(const std::string& message)
{
    // The page's dialog is modal, so no second failure can come while it is
    // open; one that did would find the first still waiting for its answer.
    if (FPlatform->DialogOpen || FTerminated)
        return;
    FPlatform->DialogOpen = true;
    TDom::ShowDialog(FTitle, ExceptionText(message));
}

extern "C" {

// A click on a button's element.
EMSCRIPTEN_KEEPALIVE void sailboat_click(int id)
{
    auto* button = dynamic_cast<TButton*>(ControlOfElement(id));
    if (Application == nullptr || Application->Terminated() || button == nullptr || !button->OnClick)
        return;
    Application->Dispatch([button] { button->OnClick(button); });
    FlushPaintBoxes();
}

// The error dialog's answer: OK goes on, any other ends the program.
EMSCRIPTEN_KEEPALIVE void sailboat_dialog_answer(int ok)
{
    if (Application == nullptr)
        return;
    Application->DialogAnswered(ok != 0);
}

// The page's font or colours changed: a text zoom, a new colour scheme.
EMSCRIPTEN_KEEPALIVE void sailboat_style_changed()
{
    if (Application == nullptr || Application->Terminated())
        return;
    Application->StyleChanged();
}

} // extern "C"

void TApplication::DialogAnswered(bool ok)
{
    FPlatform->DialogOpen = false;
    if (!ok)
        Terminate();
}

void TApplication::StyleChanged()
{
    for (const auto& form : FForms) {
        form->RefreshColors();
        if (form->Visible())
            form->FitControls();
    }
}
