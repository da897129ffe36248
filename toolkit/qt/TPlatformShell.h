#pragma once

#include "Types.h"

#include <optional>
#include <string>

class QMessageBox;
class QWidget;

// What the Qt widget set does around its widgets as the desktop's process:
// the application's set-up, the main window's place, the modal error
// dialog and the program's end.
class TPlatformShell {
public:
    // Before the toolkit's application object exists.
    static void BeforeApplication();
    // Right after it: fonts and whatever else the platform must set first.
    static void AfterApplication();

    // Where the main window of this client size would not fit on the
    // screen at the toolkit's scale, the factor that brings the scale down
    // to the whole number that the scale rule allows; nothing otherwise.
    static std::optional<double> ScaleFactorToFit(TSize clientSize);
    // Applies such a factor to the next toolkit application.
    static void SetScaleFactor(double factor);

    // The program file's name without folder and extension: the title the
    // application has until the program sets one.
    static std::string ProgramName();

    // Places the main window before it is first shown, as the platform
    // places a main window.
    static void ShowMainWindow(QWidget* window);

    // Shows the error dialog modally, takes it over, and returns the button
    // that dismissed it once the box is gone.
    static int RunDialog(QMessageBox* box);

    // Ends the program at once with exit code 0: no further event is
    // handled and no window is asked to close.
    [[noreturn]] static void EndProgram();
};
