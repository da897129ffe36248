#include "TPlatformShell.h"

#include "ScaleRule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

void TPlatformShell::BeforeApplication()
{
    // The scale rule's first step: the screen's ratio rounded down.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

void TPlatformShell::AfterApplication() {}

std::optional<double> TPlatformShell::ScaleFactorToFit(TSize clientSize)
{
    // A scale the user asked Qt for is the user's.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return std::nullopt;
    const double ratio = screen->devicePixelRatio();
    const QRect free = screen->availableGeometry();
    const int scale = TScaleRule::WholeScale(
        ratio, clientSize, {static_cast<int>(free.width() * ratio), static_cast<int>(free.height() * ratio)});
    if (scale >= ratio - 1e-6)
        return std::nullopt;
    return scale / ratio;
}

void TPlatformShell::SetScaleFactor(double factor)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 17));
}

std::string TPlatformShell::ProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
}

// On a desktop the layout has placed it already.
void TPlatformShell::ShowMainWindow(QWidget*) {}

void TPlatformShell::RunDialog(QMessageBox* box, const std::function<void(int)>& onAnswer)
{
    const int answer = box->exec();
    delete box;
    onAnswer(answer);
}

void TPlatformShell::Announce(const std::string&) {}

void TPlatformShell::EndProgram()
{
    std::fflush(nullptr);
    std::_Exit(0);
}
