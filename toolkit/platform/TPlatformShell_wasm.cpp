#include "TPlatformShell.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#include <emscripten.h>

#include <cstdio>
#include <exception>

void TPlatformShell::BeforeApplication()
{
    // The same whole-number scale as on the desktop, for the browser's
    // device pixel ratio.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

void TPlatformShell::AfterApplication()
{
    // Qt's web platform defaults to a larger Vera; the desktop build shows
    // DejaVu Sans at 9 points, which the platform embeds too.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

std::string TPlatformShell::ProgramName()
{
    // A page has no program file; the module the page loads has this name.
    return SAILBOAT_PROGRAM_NAME;
}

void TPlatformShell::ShowMainWindow(QWidget* window)
{
    // The page is the desktop and the canvas its screen, sized to the
    // window's layout: the window fills it, without a frame.
    window->showFullScreen();
}

void TPlatformShell::RunDialog(QMessageBox* box, const std::function<void(int)>& onAnswer)
{
    // A page cannot block in a nested event loop without rewriting the whole
    // program for it; the box is modal to the window it belongs to instead,
    // and its answer arrives as a signal once the failed command has ended.
    QObject::connect(box, &QDialog::finished, box, [box, onAnswer](int answer) {
        box->deleteLater();
        onAnswer(answer);
    });
    box->open();
}

void TPlatformShell::Announce(const std::string& text)
{
    // Qt's web platform shows screen readers nothing of the canvas.
    EM_ASM(
        {
            if (typeof Module.sailboatAnnounce === 'function')
                Module.sailboatAnnounce(UTF8ToString($0));
        },
        text.c_str());
}

void TPlatformShell::EndProgram()
{
    std::fflush(nullptr);
    // The page takes the canvas away and says that the program has ended;
    // then the runtime stops, so that no further event reaches the program.
    EM_ASM({
        if (typeof Module.sailboatEnded === 'function')
            Module.sailboatEnded();
    });
    emscripten_force_exit(0);
    std::terminate();
}
