#pragma once

#include "Types.h"

#include <functional>
#include <optional>
#include <string>

class QMessageBox;
class QWidget;

// What differs between a desktop, where the program is a process with
// windows of its own, and a web page, where it is a canvas inside a page
// that outlives it. The build picks one twin.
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

    // Shows the error dialog modally, takes it over, and calls onAnswer
    // with the button that dismissed it once the box is gone.
    static void RunDialog(QMessageBox* box, const std::function<void(int answer)>& onAnswer);

    // Tells a screen reader a new text beside what the widgets report
    // themselves: the picture's description after a command, the error
    // dialog's message as it opens. A desktop's screen reader takes both
    // from the widgets; a page's reads them from a live region.
    static void Announce(const std::string& text);

    // Ends the program at once with exit code 0: no further event is
    // handled and no window is asked to close.
    [[noreturn]] static void EndProgram();
};
