/*
 * Drives Form2 through its real widgets and checks the window layout, the plotted curve and the
 * error dialogs. main creates the application and both forms, then QTest runs the slots in
 * declaration order on those shared forms. The order matters: the first slot shows Form2, the
 * layout and empty-R checks need an edit box without text and an unpainted paint box, and later
 * slots build on the picture that earlier plots left. Expected positions come from SampleCurve,
 * scaled by R to column (CurveX + 1) * R and row 800 - (CurveY + 1) * R.
 */
#include "Curve.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WidgetTestSupport.h"
#include "TWidgetPeer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestForm2 : public QObject {
    Q_OBJECT

private:
    QRgb Background() const { return ToRgb(Form2->ResolvedColor()); }
    void Plot(const QString& r);

private slots:
    void createdHiddenAfterForm1();
    void windowLayout_data();
    void windowLayout();
    void emptyRIsReported();
    void plotFollowsTheSamples();
    void secondPlotDrawsOverTheFirst();
    void pictureSurvivesARepaint();
    void failures_data();
    void failures();
    void laterFailureKeepsTheEarlierSegments();
};

// Replaces the text of Edit1 and clicks Button1. A failing command opens a modal dialog that keeps
// the click from returning, so a caller that expects a failure must already hold a TDialogAnswer;
// otherwise the watchdog in ClickOn fails the test.
void TestForm2::Plot(const QString& r)
{
    TypeInto(*Form2->Edit1, r);
    ClickOn(*Form2->Button1);
}

void TestForm2::createdHiddenAfterForm1()
{
    QVERIFY(Form2 != nullptr);
    QVERIFY(!Form2->Visible());
    // StartUp creates Form1 before Form2. The casts give QCOMPARE two operands of the same type.
    QCOMPARE(Application->MainForm(), static_cast<TForm*>(Form1));
    QVERIFY(Application->MainForm() != static_cast<TForm*>(Form2));
    // From here on the tests show the window, as nothing in the program does.
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(Form2)));
}

void TestForm2::windowLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("tabOrder");
    QTest::newRow("PaintBox1") << "PaintBox1" << QRect(88, 56, 800, 800) << "" << -1;
    QTest::newRow("Label1") << "Label1" << QRect(112, 880, 20, 21) << "R=" << -1;
    QTest::newRow("Edit1") << "Edit1" << QRect(152, 880, 78, 28) << "" << 0;
    QTest::newRow("Button1") << "Button1" << QRect(656, 872, 157, 41) << "Построить" << 1;
}

void TestForm2::windowLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(QString, caption);
    QFETCH(int, tabOrder);
    QCOMPARE(Form2->Caption(), std::string("Form2"));
    QCOMPARE(QPoint(Form2->Left(), Form2->Top()), QPoint(183, 69));
    QCOMPARE(QSize(Form2->ClientWidth(), Form2->ClientHeight()), QSize(992, 1008));
    // Each of the four data rows is looked up by name below, so a count of four leaves no room for
    // a control missing from the table.
    QCOMPARE(Form2->Controls().size(), std::size_t{4});
    TControl* control = Form2->FindComponent(name.toStdString());
    QVERIFY(control != nullptr);
    QCOMPARE(QtWidget(control)->geometry(), bounds);
    QCOMPARE(control->TabOrder(), tabOrder);
    if (auto* label = qobject_cast<QLabel*>(QtWidget(control))) {
        QCOMPARE(label->text(), caption);
        QVERIFY(label->autoFillBackground());
        // Column 18, row 19 is near the lower right corner of the 20 by 21 label. The colour
        // equals the fallback SystemColorToRGB has for clGradientActiveCaption.
        QCOMPARE(Snapshot(*control).pixel(18, 19), ToRgb(RGBToColor(185, 209, 234)));
    } else if (auto* button = qobject_cast<QPushButton*>(QtWidget(control))) {
        QCOMPARE(button->text(), caption);
        QVERIFY(!button->isDefault() && !button->autoDefault());
    } else if (auto* edit = qobject_cast<QLineEdit*>(QtWidget(control))) {
        QVERIFY(edit->text().isEmpty());
        // The middle of the 78 by 28 box, which shows its fill because the box is still empty.
        QCOMPARE(Snapshot(*control).pixel(39, 14), ToRgb(RGBToColor(215, 228, 242)));
        QCOMPARE(edit->accessibleName(), QStringLiteral("R="));
    }
}

void TestForm2::emptyRIsReported()
{
    const QImage before = Snapshot(*Form2->PaintBox1);
    for (int y = 0; y < 800; y += 5)
        for (int x = 0; x < 800; x += 5)
            QCOMPARE(before.pixel(x, y), Background());
    TDialogAnswer answer(QMessageBox::Ok);
    ClickOn(*Form2->Button1);
    QVERIFY(answer.Seen().Seen);
    QCOMPARE(answer.Seen().Text, QStringLiteral("\"\" is an invalid float.\n\nPress OK to ignore and risk data "
                                                "corruption.\nPress Cancel to kill the program."));
    QCOMPARE(Snapshot(*Form2->PaintBox1), before);
}

void TestForm2::plotFollowsTheSamples()
{
    Plot("350");
    const QImage picture = Snapshot(*Form2->PaintBox1);
    TCurveSamples samples;
    const int n = SampleCurve(samples);
    for (int i = 1; i <= n; ++i) {
        // Samples are read from index 1 to n. With R = 350 a sample at (0, 1) lands on column 350
        // and row 800 - 700 = 100, where the pen is expected to end.
        const QPoint p(static_cast<int>(RoundHalfEven((samples.CurveX[static_cast<std::size_t>(i)] + 1) * 350)),
                       800 - static_cast<int>(RoundHalfEven((samples.CurveY[static_cast<std::size_t>(i)] + 1) * 350)));
        // The rectangle covers columns and rows 0 to 799; samples outside it have no pixel to
        // read.
        if (QRect(0, 0, 800, 800).contains(p))
            QVERIFY2(picture.pixel(p) == qRgb(0, 0, 0), qPrintable(QStringLiteral("sample %1").arg(i)));
    }
    QCOMPARE(picture.pixel(350, 100), qRgb(0, 0, 0));
    // Sample 51 lies on row 800, just below the paint box; the lines to it
    // reach the last row.
    QCOMPARE(picture.pixel(400, 799), qRgb(0, 0, 0));
    QCOMPARE(Form2->PaintBox1->Canvas().PenPos(), (TPoint{350, 100}));
    // Nothing is cleared or framed, and the curve leaves its holes empty.
    QCOMPARE(picture.pixel(0, 0), Background());
    // This is the curve's point (0, 0): column 350, row 800 - 350 = 450.
    QCOMPARE(picture.pixel(350, 450), Background());
}

void TestForm2::secondPlotDrawsOverTheFirst()
{
    const QImage first = Snapshot(*Form2->PaintBox1);
    Plot("350");
    // The same R draws the same black pixels again, so the picture must stay identical.
    QCOMPARE(Snapshot(*Form2->PaintBox1), first);
    Plot("200");
    const QImage both = Snapshot(*Form2->PaintBox1);
    // With R = 200 the point (0, 1) moves to column 200, row 800 - 400 = 400. The first plot's
    // pixel at (350, 100) must still be black beside it.
    QCOMPARE(both.pixel(350, 100), qRgb(0, 0, 0));
    QCOMPARE(both.pixel(200, 400), qRgb(0, 0, 0));
}

void TestForm2::pictureSurvivesARepaint()
{
    const QRect area = QtWidget(Form2->PaintBox1)->geometry();
    // Grabs the whole form and cuts out the paint box, so the comparison covers what the window
    // itself shows.
    const QImage before = Snapshot(*Form2).copy(area);
    Form2->Hide();
    Form2->Show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(Form2)));
    QCOMPARE(Snapshot(*Form2).copy(area), before);
}

void TestForm2::failures_data()
{
    QTest::addColumn<QString>("r");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a number") << "abc" << "\"abc\" is an invalid float.";
    QTest::newRow("point in R") << "3.5.1" << "\"3.5.1\" is an invalid float.";
    QTest::newRow("beyond the double range") << "1e400" << "Floating point overflow.";
    QTest::newRow("first coordinate past 64 bits") << "1e300" << "Invalid floating point operation.";
    // A sample of height 1 would need row 800 - 2400000000 = -2399999200, below the 32-bit minimum
    // of -2147483648.
    QTest::newRow("first row past 32 bits") << "1.2e9" << "Range check error.";
}

void TestForm2::failures()
{
    QFETCH(QString, r);
    QFETCH(QString, message);
    const QImage before = Snapshot(*Form2->PaintBox1);
    const TPoint penBefore = Form2->PaintBox1->Canvas().PenPos();
    TDialogAnswer answer(QMessageBox::Ok);
    Plot(r);
    QVERIFY(answer.Seen().Seen);
    QVERIFY2(answer.Seen().Text.startsWith(message + "\n\n"), qPrintable(answer.Seen().Text));
    QCOMPARE(answer.Seen().Title, QString::fromStdString(Application->Title()));
    QCOMPARE(Snapshot(*Form2->PaintBox1), before);
    // The pen must not have moved either, so these inputs have to fail before the first sample is
    // placed.
    QCOMPARE(Form2->PaintBox1->Canvas().PenPos(), penBefore);
}

void TestForm2::laterFailureKeepsTheEarlierSegments()
{
    // Sample 1 can be placed, but the rightmost sample (76) lies beyond 32
    // bits: the plot stops there, with the pen at sample 75.
    const double r = 1073742000.0;
    TCurveSamples samples;
    SampleCurve(samples);
    const TPoint sample75{static_cast<std::int32_t>(RoundHalfEven((samples.CurveX[75] + 1) * r)),
                          static_cast<std::int32_t>(800 - RoundHalfEven((samples.CurveY[75] + 1) * r))};
    TDialogAnswer answer(QMessageBox::Ok);
    // Must be the same number as r. A height of 1 gives row 800 - 2147484000 = -2147483200, which
    // still fits 32 bits, while an x of 1 gives column 2147484000, just over the maximum of
    // 2147483647.
    Plot("1073742000");
    QVERIFY(answer.Seen().Seen);
    QVERIFY(answer.Seen().Text.startsWith("Range check error.\n\n"));
    QCOMPARE(Form2->PaintBox1->Canvas().PenPos(), sample75);
}

#include "Form2Test.moc"

// The slots use the global forms, so StartUp has to run before qExec, whose result becomes the
// exit code.
int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    StartUp(application);
    TestForm2 test;
    return QTest::qExec(&test, argc, argv);
}
