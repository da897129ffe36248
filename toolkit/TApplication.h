#pragma once

#include "TForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The application object: starts the toolkit (reading the user's locale into
// FormatSettings before any command converts its input), owns every form, runs the event loop and reports failures
// that leave an event handler in the error dialog.
class TApplication {
public:
    // Creates the toolkit's application unless one exists already (tests).
    TApplication(int& argc, char** argv);
    ~TApplication();

    // Takes the application icon from the program's resources and gives
    // the windows the sizes a window shows.
    void Initialize();

    // Creates a form hidden; the first one created is the main window.
    template <class T> void CreateForm(T*& reference);

    // Shows the main window and handles events until it is closed or the
    // platform asks the program to end.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }

    TForm* MainForm() const { return FMainForm; }
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title) { FTitle = title; }

    // Runs an event handler; a failure leaving it goes to the error dialog.
    void Dispatch(const std::function<void()>& handler);
    // The error dialog: OK goes on, any other answer ends the program with
    // exit code 0.
    void ShowException(const std::string& message);
    static std::string ExceptionText(const std::string& message);

    // What the widget set keeps for the run, and what it does beside the
    // forms; each widget set defines its own.
    struct TPlatform;

private:
    void AddForm(std::unique_ptr<TForm> form);
    // The main form, made but not yet added, would not fit on the screen at
    // the toolkit's scale: the toolkit is started again at a scale where it
    // does, and true returned, so that the form is made anew.
    bool RestartToFit(const TForm& mainForm);

    int* FArgc;
    char** FArgv;
    bool FInitialized = false;
    std::unique_ptr<TPlatform> FPlatform;
    bool FTerminated = false;
    std::vector<std::unique_ptr<TForm>> FForms;
    TForm* FMainForm = nullptr;
    std::string FTitle;
};

extern TApplication* Application;

template <class T> void TApplication::CreateForm(T*& reference)
{
    auto form = std::make_unique<T>();
    if (RestartToFit(*form)) {
        form.reset();
        form = std::make_unique<T>();
    }
    reference = form.get();
    AddForm(std::move(form));
}
