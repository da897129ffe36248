#include "TPlatformShell.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

void TPlatformShell::BeforeApplication()
{
    // The picture is exact pixels: at 125 % and 150 % a fractional
    // scale would draw its one-pixel lines one device pixel wide in some
    // places and two in others. A whole scale keeps every line alike;
    // the text takes the screen's resolution all the same, and the
    // controls grow where it would not fit.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

void TPlatformShell::AfterApplication() {}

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
