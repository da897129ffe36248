#include "TApplication.h"

#include "DialogText.h"
#include "FormatSettings.h"
#include "TButton.h"
#include "TWidgetPeer.h"

#include <emscripten.h>

struct TApplication::TPlatform {
    bool DialogOpen = false;
    bool SeparatorsTaken = false;

    // The browser's first look into a locale's data holds its page up for
    // up to 16 ms: the page looks the separators up once Form1 shows, and
    // the program takes them before its first command rather than at its
    // start.
    static void TakeSeparators(TApplication& application)
    {
        if (application.FPlatform->SeparatorsTaken)
            return;
        application.FPlatform->SeparatorsTaken = true;
        FormatSettings.DecimalSeparator = TDom::DecimalSeparator();
        FormatSettings.ThousandSeparator = TDom::ThousandSeparator();
    }

    // The error dialog answers after the failed handler has ended: OK goes
    // on, any other answer ends the program.
    static void DialogAnswered(TApplication& application, bool ok)
    {
        application.FPlatform->DialogOpen = false;
        if (!ok)
            application.Terminate();
    }

    // A new font size or colour scheme of the page's, which every form takes.
    static void StyleChanged(TApplication& application)
    {
        for (const auto& form : application.FForms) {
            form->RefreshColors();
            if (form->Visible())
                form->FitControls();
        }
    }
};

TApplication::TApplication(int& argc, char** argv)
    : FArgc(&argc), FArgv(argv), FPlatform(std::make_unique<TPlatform>())
{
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
    const std::string text = ExceptionText(message);
    // The page's dialog has the desktop's buttons, captioned as Qt's are.
    const std::string captions[] = {"OK", "Cancel"};
    TDom::ShowDialog(FTitle, text, DialogCopyText(FTitle, text, captions));
}

extern "C" {

// A click on a button's element.
EMSCRIPTEN_KEEPALIVE void sailboat_click(int id)
{
    auto* button = dynamic_cast<TButton*>(ControlOfElement(id));
    if (Application == nullptr || Application->Terminated() || button == nullptr || !button->OnClick)
        return;
    TApplication::TPlatform::TakeSeparators(*Application);
    Application->Dispatch([button] { button->OnClick(button); });
    FlushPaintBoxes();
}

// The error dialog's answer: OK goes on, any other ends the program.
EMSCRIPTEN_KEEPALIVE void sailboat_dialog_answer(int ok)
{
    if (Application == nullptr)
        return;
    TApplication::TPlatform::DialogAnswered(*Application, ok != 0);
}

// The page's font or colours changed: a text zoom, a new colour scheme.
EMSCRIPTEN_KEEPALIVE void sailboat_style_changed()
{
    if (Application == nullptr || Application->Terminated())
        return;
    TApplication::TPlatform::StyleChanged(*Application);
}

} // extern "C"
