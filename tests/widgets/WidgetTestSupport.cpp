#include "WidgetTestSupport.h"
#include "TWidgetPeer.h"

#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cstdio>

void StartUp(TApplication& application)
{
    application.Initialize();
    application.CreateForm(Form1);
    application.CreateForm(Form2);
}

namespace {

// How many dialog answers are waiting; a click while none waits expects no
// dialog.
int AnswersWaiting = 0;

// How long a dialog no test expected may stay open before the test fails.
constexpr int UnexpectedDialogMs = 3000;

} // namespace

TDialogAnswer::TDialogAnswer(QMessageBox::StandardButton answer, std::function<void(QMessageBox&)> probe)
{
    ++AnswersWaiting;
    FTimer.setInterval(0);
    QObject::connect(&FTimer, &QTimer::timeout, [this, answer, probe] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        FTimer.stop();
        FSeen.Seen = true;
        FSeen.Title = box->windowTitle();
        FSeen.Text = box->text();
        FSeen.Icon = box->icon();
        FSeen.Buttons = box->standardButtons();
        FSeen.OkIsDefault = box->defaultButton() != nullptr && box->defaultButton() == box->button(QMessageBox::Ok);
        FSeen.Format = box->textFormat();
        FSeen.Geometry = box->geometry();
        FSeen.Screen = box->screen()->availableGeometry();
        if (const auto* view = box->findChild<QTextEdit*>()) {
            FSeen.ShownText = view->toPlainText();
            // Every laid-out line fits the view's width, so scrolling down
            // alone reaches the whole text.
            bool fits = view->horizontalScrollBar()->maximum() == 0;
            for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
                for (int i = 0; i < block.layout()->lineCount(); ++i)
                    fits = fits && block.layout()->lineAt(i).naturalTextWidth() <= view->viewport()->width();
            FSeen.WrapsWithinItsWidth = fits;
            FSeen.ScrollBarShown = view->verticalScrollBar()->isVisible();
            FSeen.WholeTextInView = view->document()->size().height() <= view->viewport()->height();
        }
        if (probe)
            probe(*box);
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
    FTimer.start();
}

TDialogAnswer::~TDialogAnswer()
{
    FTimer.stop();
    --AnswersWaiting;
}

QImage Snapshot(const TControl& control)
{
    return QtWidget(&control)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Snapshot(const TForm& form) { return QtWidget(&form)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QRgb ToRgb(TColor color) { return qRgb(Red(color), Green(color), Blue(color)); }

std::string Describe(QRgb pixel)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", qRed(pixel), qGreen(pixel), qBlue(pixel));
    return text;
}

void TypeInto(TEdit& edit, const QString& text)
{
    auto* line = static_cast<QLineEdit*>(QtWidget(&edit));
    line->setFocus();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Delete);
    // QTest types only ASCII by key code; other characters arrive as the
    // text of a key event, as an input method would deliver them.
    for (const uint code : text.toUcs4()) {
        if (code < 0x80)
            QTest::keyClick(line, static_cast<char>(code));
        else
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1), Qt::NoModifier);
    }
}

void ClickOn(TButton& button)
{
    // A command that fails where the test expected none opens the error
    // dialog, whose own event loop would wait for an answer until the test
    // runner gives up. The test fails instead, with the dialog's text, and
    // goes on as after OK.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    if (AnswersWaiting == 0) {
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            QTest::qFail(qPrintable(QStringLiteral("an error dialog that no test expected: ") + box->text()),
                         __FILE__, __LINE__);
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        watchdog.start(UnexpectedDialogMs);
    }
    QTest::mouseClick(QtWidget(&button), Qt::LeftButton);
}
