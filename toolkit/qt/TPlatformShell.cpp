#include "TPlatformShell.h"

#include "ScaleRule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <cstdlib>

namespace {

// A window that does not fit the screen's free area even at a scale of 1
// would leave its lower part under the taskbar or off the screen, out of
// reach. It is shown in a window of the free area's size that scrolls over
// the unchanged layout: with the wheel, the scroll bars, and to the control
// that gets the keyboard focus.
class TScrollingWindow final : public QScrollArea {
public:
    explicit TScrollingWindow(QWidget* form) : FForm(form)
    {
        setWindowTitle(form->windowTitle());
        setWindowIcon(form->windowIcon());
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidget(form);
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr && FForm != nullptr && FForm->isAncestorOf(now))
                ensureWidgetVisible(now);
        });
    }

protected:
    // Closing the window closes the form, which ends the program.
    void closeEvent(QCloseEvent* event) override
    {
        if (FForm != nullptr && !FForm->close()) {
            event->ignore();
            return;
        }
        event->accept();
    }

private:
    QPointer<QWidget> FForm;
};

} // namespace

namespace {

// Qt's messages while the application object is made: kept, and handed on
// once it stands, unless Qt gives up, which it does at length and by
// aborting. The program then says in one line why it cannot start.
QtMessageHandler PreviousHandler = nullptr;
struct TKeptMessage {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};
QList<TKeptMessage> KeptMessages;

[[noreturn]] void CannotStart(const QString& why)
{
    std::fprintf(stderr, "%s: %s\n", SAILBOAT_PROGRAM_NAME, why.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void KeepStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        KeptMessages.push_back({type, QByteArray(context.category != nullptr ? context.category : "default"), text});
        return;
    }
    // The platform's own reason, where it gave one before giving up.
    QString reason;
    for (const TKeptMessage& kept : KeptMessages)
        if (kept.Category.startsWith("qt.qpa") && reason.isEmpty())
            reason = kept.Text.trimmed();
    CannotStart(QStringLiteral("no display was found, so no window can open") +
                (reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason)));
}

} // namespace

void TPlatformShell::BeforeApplication()
{
    // The scale rule's first step: the screen's ratio rounded down.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    KeptMessages.clear();
    PreviousHandler = qInstallMessageHandler(KeepStartUpMessage);
}

void TPlatformShell::AfterApplication()
{
    // A new start to fit the screen comes here without a kept handler.
    if (qInstallMessageHandler(PreviousHandler) != KeepStartUpMessage)
        qInstallMessageHandler(nullptr);
    for (const TKeptMessage& kept : std::exchange(KeptMessages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, kept.Category.constData());
        qt_message_output(kept.Type, context, kept.Text);
    }
    // A screen of 256 colours, as some remote desktops give, is one that
    // Qt's widgets crash on while they paint.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr && screen->depth() < 16)
        CannotStart(QStringLiteral("the screen shows %1-bit colour; the program needs 16-bit colour or more")
                        .arg(screen->depth()));
}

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

// On a desktop the layout has placed the window already; only one too big
// for the screen gets scroll bars.
void TPlatformShell::ShowMainWindow(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect free = screen->availableGeometry();
    const QSize room(free.width() - TScaleRule::FrameAllowance.Width, free.height() - TScaleRule::FrameAllowance.Height);
    if (window->width() <= room.width() && window->height() <= room.height())
        return;
    auto* scrolling = new TScrollingWindow(window);
    const int bar = scrolling->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrolling);
    const bool tall = window->height() > room.height();
    const bool wide = window->width() + (tall ? bar : 0) > room.width();
    scrolling->resize(std::min(window->width() + (tall ? bar : 0), room.width()),
                      std::min(window->height() + (wide ? bar : 0), room.height()));
    scrolling->move(free.topLeft());
    // Maximized, the window manager or the compositor fits it between its
    // own panels, which a Wayland client is not told of; without one, it
    // keeps the size above.
    scrolling->showMaximized();
}

int TPlatformShell::RunDialog(QMessageBox* box)
{
    const int answer = box->exec();
    delete box;
    return answer;
}

void TPlatformShell::EndProgram()
{
    std::fflush(nullptr);
    std::_Exit(0);
}
