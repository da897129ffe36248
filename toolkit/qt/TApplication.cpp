#include "TApplication.h"

#include "DesktopColors.h"
#include "DialogText.h"
#include "FormatSettings.h"
#include "LocaleSeparators.h"
#include "TAccessibility.h"
#include "TPlatformShell.h"
#include "TRawIconEngine.h"
#include "TTerminationSignals.h"
#include "TWidgetPeer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTextDocument>
#include <QTextEdit>
#include <QResource>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// Qt converts and copies every size of the windows' icon for the window
// system before a window is mapped, and does so twice. Title bars, task bars
// and window switchers show at most 128 pixels; where a desktop wants the
// 256-pixel size it takes it from the icon theme (or, on Windows, from the
// program file), so the windows get the sizes up to 128.
constexpr int WindowIconSizes[] = {16, 32, 48, 64, 128};

// What every start of the toolkit sets, also after a new start at another
// scale; ownApplication: the toolkit's application is the program's own,
// not a test's.
void SetUpToolkit(bool ownApplication)
{
    // In high contrast Windows turns visual styles off and programs draw
    // with the system colours, which the plain style does: a visual style
    // would keep its own light buttons whatever the colours.
    if (ownApplication && DesktopHighContrast())
        if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
            QApplication::setStyle(style);
    QApplication::setQuitOnLastWindowClosed(false);
    // Wayland's app id and the desktop's grouping of windows under the
    // program's launcher both come from the desktop entry's name.
    QGuiApplication::setDesktopFileName(QStringLiteral(SAILBOAT_APP_ID));
}

} // namespace

struct TApplication::TPlatform {
    std::unique_ptr<QApplication> OwnApplication;
    std::unique_ptr<TTerminationSignals> Signals;
};

TApplication::TApplication(int& argc, char** argv)
    : FArgc(&argc), FArgv(argv), FPlatform(std::make_unique<TPlatform>())
{
    if (QApplication::instance() == nullptr) {
        TPlatformShell::BeforeApplication();
        FPlatform->OwnApplication = std::make_unique<QApplication>(argc, argv);
        TPlatformShell::AfterApplication();
    }
    SetUpToolkit(FPlatform->OwnApplication != nullptr);
    TAccessibility::Install();

    // The separators every other program of the desktop reads, not Qt's own
    // data for the locale's name, which may differ from the system's.
    FormatSettings = UserLocaleSeparators();

    FTitle = TPlatformShell::ProgramName();
    Application = this;
}

bool TApplication::RestartToFit(const TForm& mainForm)
{
    // Only a toolkit of our own can be started again, and only before it
    // shows anything.
    if (FPlatform->OwnApplication == nullptr || !FForms.empty())
        return false;
    const std::optional<double> factor =
        TPlatformShell::ScaleFactorToFit({mainForm.ClientWidth(), mainForm.ClientHeight()});
    if (!factor)
        return false;
    FPlatform->OwnApplication.reset();
    TPlatformShell::SetScaleFactor(*factor);
    FPlatform->OwnApplication = std::make_unique<QApplication>(*FArgc, FArgv);
    TPlatformShell::AfterApplication();
    SetUpToolkit(FPlatform->OwnApplication != nullptr);
    if (FInitialized)
        Initialize();
    return true;
}

TApplication::~TApplication()
{
    FForms.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    FInitialized = true;
    // The icon's sizes are raw premultiplied pixels in the resources: no
    // image decoder has to be found and started for them, and no pixmap is
    // made before the window system asks for one.
    auto engine = std::make_unique<TRawIconEngine>();
    for (const int size : WindowIconSizes) {
        const QResource resource(QStringLiteral(":/sailboat/icons/sailboat-%1.argb").arg(size));
        if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
            resource.size() != static_cast<qint64>(size) * size * 4)
            continue;
        engine->AddSize(size, resource.data());
    }
    if (!engine->IsEmpty())
        QApplication::setWindowIcon(QIcon(engine.release()));
}

void TApplication::Run()
{
    // Quitting leaves every running event loop, a dialog's included.
    FPlatform->Signals = std::make_unique<TTerminationSignals>([] {
        if (Application != nullptr)
            Application->Terminate();
    });
    if (FMainForm != nullptr) {
        TPlatformShell::ShowMainWindow(QtWidget(FMainForm));
        FMainForm->Show();
        QtWidget(FMainForm)->raise();
        QtWidget(FMainForm)->activateWindow();
    }
    QApplication::exec();
    FPlatform->Signals.reset();
}

void TApplication::Terminate()
{
    FTerminated = true;
    QCoreApplication::quit();
}

namespace {

// The message box's own label wraps only at blanks and cannot scroll, so a
// long input would run off the screen. The text goes into a read-only view in
// the label's place instead: it wraps anywhere, scrolls where the screen is
// too small, and can be selected and copied as it stands.
void ShowWholeText(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (label == nullptr || grid == nullptr)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);

    auto* view = new QTextEdit(&box);
    view->setObjectName(QLatin1String(TAccessibility::MessageViewName));
    view->setAcceptRichText(false);
    view->setPlainText(box.text());
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFocusPolicy(Qt::ClickFocus);
    view->setAccessibleName(box.text());
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
    view->setPalette(palette);

    // As wide as the longest line up to half the screen, as high as the
    // wrapped text up to half the screen; beyond that the view scrolls. Both
    // come from the view's own document laid out at the width it will have,
    // so the text fits exactly as the view will lay it out.
    const QRect screen = box.screen() != nullptr ? box.screen()->availableGeometry() : QRect(0, 0, 800, 600);
    // A copy of the document is laid out, since the view's own document is
    // laid out by the view at whatever width the view has at the moment.
    const std::unique_ptr<QTextDocument> document(view->document()->clone());
    const int frame = 2 * view->frameWidth();
    document->setTextWidth(-1);
    const int textWidth = std::min(static_cast<int>(std::ceil(document->idealWidth())), screen.width() / 2 - frame);
    document->setTextWidth(textWidth);
    const int textHeight = static_cast<int>(std::ceil(document->size().height()));
    const bool scrolls = textHeight + frame > screen.height() / 2;
    const int scrollBar = scrolls ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view) : 0;
    view->setFixedSize(textWidth + frame + scrollBar, std::min(textHeight + frame, screen.height() / 2));
    view->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);

    label->hide();
    grid->addWidget(view, row, column, rows, columns);
}

// A key held down answers the dialog at most once: its repeats, which would
// answer it or, once it has gone, open the next one, reach no part of it.
class TIgnoreRepeats : public QObject {
public:
    explicit TIgnoreRepeats(QMessageBox& box) : QObject(&box)
    {
        box.installEventFilter(this);
        for (QWidget* child : box.findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
               static_cast<QKeyEvent*>(event)->isAutoRepeat();
    }
};

// Ctrl+C anywhere in the dialog copies its whole text, as a message box on
// Windows does: the title, the message and the buttons' captions. Only a
// selection in the message view copies just that selection.
class TDialogCopy : public QObject {
public:
    TDialogCopy(QMessageBox& box, QTextEdit* view) : QObject(&box), FBox(box), FView(view)
    {
        box.installEventFilter(this);
        if (view != nullptr)
            view->installEventFilter(this);
    }

    static QString WholeText(const QMessageBox& box)
    {
        std::vector<std::string> captions;
        for (const QMessageBox::StandardButton which : {QMessageBox::Ok, QMessageBox::Cancel})
            if (const QAbstractButton* button = box.button(which))
                captions.push_back(
                    QString(button->text()).remove(QRegularExpression(QStringLiteral("&(?!&)"))).toStdString());
        return QString::fromStdString(
            DialogCopyText(box.windowTitle().toStdString(), box.text().toStdString(), captions));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        if (watched == FView && FView->textCursor().hasSelection())
            return false;
        QGuiApplication::clipboard()->setText(WholeText(FBox));
        return true;
    }

private:
    QMessageBox& FBox;
    QTextEdit* FView;
};

} // namespace

void TApplication::ShowException(const std::string& message)
{
    QWidget* parent = QApplication::activeWindow();
    if (parent == nullptr && FMainForm != nullptr)
        parent = QtWidget(FMainForm);
    auto* box = new QMessageBox(QMessageBox::Critical, QString::fromStdString(FTitle), QString(),
                                QMessageBox::Ok | QMessageBox::Cancel, parent);
    // The message quotes what the user typed: never read it as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromStdString(ExceptionText(message)));
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    ShowWholeText(*box);
    new TDialogCopy(*box, box->findChild<QTextEdit*>(QLatin1String(TAccessibility::MessageViewName)));
    new TIgnoreRepeats(*box);
    // A screen reader names the icon by its kind: the box's one label that
    // shows a picture.
    for (QLabel* label : box->findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            label->setAccessibleName(QStringLiteral("Error"));
    const int answer = TPlatformShell::RunDialog(box);
    // Ended from outside while the dialog was open: the event loop is
    // stopping, and the windows are destroyed as after a close.
    if (FTerminated)
        return;
    if (answer != QMessageBox::Ok)
        TPlatformShell::EndProgram();
}
