#include "TApplication.h"

#include "FormatSettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QResource>

#include <cstdio>
#include <cstdlib>
#include <exception>

TApplication* Application = nullptr;

namespace {

// A separator the locale gives as exactly one character, else the fallback.
char32_t SingleCharacter(const QString& text, char32_t fallback)
{
    const QList<uint> codes = text.toUcs4();
    return codes.size() == 1 ? static_cast<char32_t>(codes.front()) : fallback;
}

constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};

} // namespace

TApplication::TApplication(int& argc, char** argv)
{
    if (QApplication::instance() == nullptr)
        FOwnApplication = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Wayland's app id and the desktop's grouping of windows under the
    // program's launcher both come from the desktop entry's name.
    QGuiApplication::setDesktopFileName(QStringLiteral(SAILBOAT_APP_ID));

    const QLocale locale = QLocale::system();
    FormatSettings.DecimalSeparator = SingleCharacter(locale.decimalPoint(), U'.');
    FormatSettings.ThousandSeparator = SingleCharacter(locale.groupSeparator(), U',');

    FTitle = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    Application = this;
}

TApplication::~TApplication()
{
    FForms.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    // The icon's sizes are raw premultiplied pixels in the resources: no
    // image decoder has to be found and started for them.
    QIcon icon;
    for (const int size : IconSizes) {
        const QResource resource(QStringLiteral(":/sailboat/icons/sailboat-%1.argb").arg(size));
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
            resource.size() != static_cast<qint64>(size) * size * 4)
            continue;
        const QImage image(resource.data(), size, size, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    QApplication::setWindowIcon(icon);
}

void TApplication::AddForm(std::unique_ptr<TForm> form)
{
    if (FMainForm == nullptr)
        FMainForm = form.get();
    FForms.push_back(std::move(form));
}

void TApplication::Run()
{
    if (FMainForm != nullptr) {
        FMainForm->Show();
        FMainForm->Widget()->raise();
        FMainForm->Widget()->activateWindow();
    }
    QApplication::exec();
}

void TApplication::Terminate() { QCoreApplication::quit(); }

void TApplication::Dispatch(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown exception");
    }
}

std::string TApplication::ExceptionText(const std::string& message)
{
    std::string text = message;
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text + "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
}

void TApplication::ShowException(const std::string& message)
{
    QWidget* parent = QApplication::activeWindow();
    if (parent == nullptr && FMainForm != nullptr)
        parent = FMainForm->Widget();
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(FTitle), QString(),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    // The message quotes what the user typed: never read it as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(ExceptionText(message)));
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
}
