#include "TPlatformShell.h"

#include "ScaleRule.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <exception>

namespace {

double DevicePixelRatio() { return EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; }); }

// The page scrolls, so the window need not fit: the ratio rounded down.
int WholeScale(double ratio)
{
    constexpr int Unlimited = std::numeric_limits<int>::max();
    return TScaleRule::WholeScale(ratio, {}, {Unlimited, Unlimited});
}

} // namespace

void TPlatformShell::BeforeApplication()
{
    // Qt takes the browser's device pixel ratio as it stands, 1.25 and 1.5
    // included; the scale rule makes it a whole number, and the page sizes
    // the canvas to match.
    const double ratio = DevicePixelRatio();
    const int scale = WholeScale(ratio);
    if (std::abs(scale - ratio) > 1e-6)
        SetScaleFactor(scale / ratio);
}

std::optional<double> TPlatformShell::ScaleFactorToFit(TSize) { return std::nullopt; }

void TPlatformShell::SetScaleFactor(double factor)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 17));
}

void TPlatformShell::AfterApplication()
{
    // Qt's web platform defaults to a larger Vera; the desktop build shows
    // DejaVu Sans at 9 points, which the platform embeds too. Where the
    // scale rule rounded the ratio down, the text grows by what was left
    // over, as it follows the screen's resolution on a desktop.
    const double ratio = DevicePixelRatio();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(9.0 * ratio / WholeScale(ratio));
    QApplication::setFont(font);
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
