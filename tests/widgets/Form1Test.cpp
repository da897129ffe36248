#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"
#include "FormatSettings.h"
#include "WidgetTestSupport.h"
#include "TLabel.h"
#include "TWidgetPeer.h"

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>
#include <QTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResource>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

struct TExpectedControl {
    const char* Name;
    const char* Class;
    QRect Bounds;
    const char* Caption;
    TColor Color;
    int TabOrder;
};

const TExpectedControl Form1Controls[] = {
    {"PaintBox1", "TPaintBox", {48, 56, 800, 800}, "", clDefault, -1},
    {"Label1", "TLabel", {920, 104, 230, 21}, "Коэффициент масштабирования", clGradientActiveCaption, -1},
    {"Edit1", "TEdit", {992, 144, 88, 28}, "", clGradientInactiveCaption, 0},
    {"Button1", "TButton", {952, 192, 173, 50}, "Масштабировать", clDefault, 1},
    {"Label2", "TLabel", {992, 352, 104, 21}, "Угол поворота", clGradientActiveCaption, -1},
    {"Edit2", "TEdit", {992, 392, 99, 28}, "", clGradientInactiveCaption, 2},
    {"Button2", "TButton", {952, 448, 177, 48}, "Повернуть", clDefault, 3},
    {"Label3", "TLabel", {968, 608, 164, 21}, "Координаты смещения", clGradientActiveCaption, -1},
    {"Edit3", "TEdit", {944, 648, 88, 28}, "", clGradientInactiveCaption, 4},
    {"Edit4", "TEdit", {1056, 648, 90, 28}, "", clGradientInactiveCaption, 5},
    {"Button3", "TButton", {965, 704, 164, 50}, "Сдвинуть", clDefault, 6},
};

TFigure ResetState()
{
    TFigure figure;
    ResetFigure(figure);
    return figure;
}

QRgb Background() { return ToRgb(Form1->ResolvedColor()); }

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private:
    void ClearEdits();
    void Command(const QString& scale, const QString& angle, const QString& dx, const QString& dy, TButton* button);
    void ExpectFrame(const QImage& picture);

private slots:
    void init();
    void paintAreaIsBlankAtStart();
    void windowLayout();
    void controls_data();
    void controls();
    void controlsKeepTheirPlaceWhenResized();
    void applicationIconHasEverySize();
    void editBoxesHaveDistinctAccessibleNames();
    void tabOrderFollowsTheLayout();
    void noButtonIsDefault();
    void enterOnAFocusedButton_data();
    void enterOnAFocusedButton();
    void aHeldEnterAnswersNoDialog();
    void scaleOneDrawsTheBoat();
    void commands_data();
    void commands();
    void boatIsCutAtTheEdgesAfterScaleFour();
    void sailsSitOnTheHullAfterScaleTenth();
    void halfTurnHangsTheSails();
    void scaleMinusOneLeavesOnlyTheFrame();
    void commandsBeforeResetDrawAPoint();
    void pictureSurvivesARepaint();
    void pictureSurvivesAResizeRightAfterDrawing();
    void failures_data();
    void failures();
    void pastedTexts_data();
    void pastedTexts();
    void okLeavesTheTypedTexts();
    void dialogTextRules_data();
    void dialogTextRules();
    void textFitsAtTheUsersFont_data();
    void textFitsAtTheUsersFont();
    void labelsReadOnDarkThemes_data();
    void labelsReadOnDarkThemes();
    void controlsFollowANewTheme_data();
    void controlsFollowANewTheme();
    void longMessageIsWholeInTheDialog_data();
    void longMessageIsWholeInTheDialog();
    void dialogShowsItsWholeMessageAtEveryFont_data();
    void dialogShowsItsWholeMessageAtEveryFont();
    void ctrlCCopiesTheDialog_data();
    void ctrlCCopiesTheDialog();
    void localeSeparators();
};

void TestForm1::ClearEdits()
{
    for (TEdit* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4})
        static_cast<QLineEdit*>(QtWidget(edit))->clear();
}

void TestForm1::Command(const QString& scale, const QString& angle, const QString& dx, const QString& dy,
                        TButton* button)
{
    TypeInto(*Form1->Edit1, scale);
    TypeInto(*Form1->Edit2, angle);
    TypeInto(*Form1->Edit3, dx);
    TypeInto(*Form1->Edit4, dy);
    ClickOn(*button);
}

void TestForm1::ExpectFrame(const QImage& picture)
{
    for (int i = 0; i < 800; ++i) {
        QCOMPARE(picture.pixel(i, 0), qRgb(0, 0, 0));
        QCOMPARE(picture.pixel(i, 799), qRgb(0, 0, 0));
        QCOMPARE(picture.pixel(0, i), qRgb(0, 0, 0));
        QCOMPARE(picture.pixel(799, i), qRgb(0, 0, 0));
    }
}

void TestForm1::init()
{
    if (!Form1->Visible()) {
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(QtWidget(Form1)));
    }
}

void TestForm1::paintAreaIsBlankAtStart()
{
    const QImage box = Snapshot(*Form1->PaintBox1);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            QCOMPARE(box.pixel(x, y), Background());
    QCOMPARE(Figure, TFigure{});
}

void TestForm1::windowLayout()
{
    QCOMPARE(Form1->Caption(), std::string("Form1"));
    QCOMPARE(Form1->Left(), 201);
    QCOMPARE(Form1->Top(), 2);
    QCOMPARE(Form1->ClientWidth(), 1341);
    QCOMPARE(Form1->ClientHeight(), 989);
    QCOMPARE(Form1->Controls().size(), std::size(Form1Controls));
    QCOMPARE(Application->MainForm(), static_cast<TForm*>(Form1));
}

void TestForm1::controls_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < static_cast<int>(std::size(Form1Controls)); ++i)
        QTest::newRow(Form1Controls[i].Name) << i;
}

void TestForm1::controls()
{
    QFETCH(int, row);
    const TExpectedControl& expected = Form1Controls[row];
    TControl* control = Form1->FindComponent(expected.Name);
    QVERIFY(control != nullptr);
    QCOMPARE(Form1->Controls()[static_cast<std::size_t>(row)].get(), control);
    QCOMPARE(QtWidget(control)->geometry(), expected.Bounds);
    QCOMPARE(control->TabOrder(), expected.TabOrder);
    QCOMPARE(control->Color(), expected.Color);
    const QString kind = QString::fromLatin1(expected.Class);
    if (kind == "TLabel") {
        auto* label = static_cast<QLabel*>(QtWidget(control));
        QCOMPARE(label->text(), QString::fromUtf8(expected.Caption));
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->palette().color(QPalette::Window).rgb(), ToRgb(RGBToColor(185, 209, 234)));
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        const QImage pixels = Snapshot(*control);
        QCOMPARE(pixels.pixel(control->Width() - 1, control->Height() - 1), ToRgb(RGBToColor(185, 209, 234)));
    } else if (kind == "TEdit") {
        auto* edit = static_cast<QLineEdit*>(QtWidget(control));
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(edit->palette().color(QPalette::Base).rgb(), ToRgb(RGBToColor(215, 228, 242)));
        const QImage pixels = Snapshot(*control);
        QCOMPARE(pixels.pixel(control->Width() / 2, control->Height() / 2), ToRgb(RGBToColor(215, 228, 242)));
    } else if (kind == "TButton") {
        QCOMPARE(static_cast<QPushButton*>(QtWidget(control))->text(), QString::fromUtf8(expected.Caption));
    } else {
        QCOMPARE(kind, QStringLiteral("TPaintBox"));
        QCOMPARE(QtWidget(control)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(control->ResolvedColor(), Form1->ResolvedColor());
    }
}

void TestForm1::controlsKeepTheirPlaceWhenResized()
{
    Form1->SetClientSize(700, 500);
    QCOMPARE(QtWidget(Form1->Button3)->geometry(), QRect(965, 704, 164, 50));
    QCOMPARE(QtWidget(Form1->PaintBox1)->geometry(), QRect(48, 56, 800, 800));
    Form1->SetClientSize(1341, 989);
}

void TestForm1::applicationIconHasEverySize()
{
    // The program carries the icon in every size; the windows show the
    // sizes up to 128 pixels, each the program's own pixels.
    const QIcon windows = QApplication::windowIcon();
    QCOMPARE(windows.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QResource resource(QStringLiteral(":/sailboat/icons/sailboat-%1.argb").arg(size));
        QVERIFY2(resource.isValid(), qPrintable(QString::number(size)));
        QCOMPARE(resource.size(), static_cast<qint64>(size) * size * 4);
        if (size > 128)
            continue;
        const QImage raw(resource.data(), size, size, QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(windows.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), raw);
    }
    QVERIFY(windows.pixmap(QSize(128, 128)).toImage().hasAlphaChannel());
    QCOMPARE(QtWidget(Form1)->windowIcon().cacheKey(), windows.cacheKey());
}

void TestForm1::editBoxesHaveDistinctAccessibleNames()
{
    QStringList names;
    for (TEdit* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4}) {
        const QString name = QtWidget(edit)->accessibleName();
        QVERIFY2(!name.isEmpty(), edit->Name().c_str());
        QVERIFY2(!names.contains(name), qPrintable(name));
        names << name;
    }
    QVERIFY(names[0].startsWith(QString::fromStdString(Form1->Label1->Caption())));
    QVERIFY(names[1].startsWith(QString::fromStdString(Form1->Label2->Caption())));
    QVERIFY(names[2].startsWith(QString::fromStdString(Form1->Label3->Caption())));
    QVERIFY(names[3].startsWith(QString::fromStdString(Form1->Label3->Caption())));
}

void TestForm1::tabOrderFollowsTheLayout()
{
    QApplication::setActiveWindow(QtWidget(Form1));
    QVERIFY(QTest::qWaitForWindowActive(QtWidget(Form1)));
    const std::vector<TControl*> order{Form1->Edit1, Form1->Button1, Form1->Edit2, Form1->Button2,
                                       Form1->Edit3, Form1->Edit4,   Form1->Button3, Form1->Edit1};
    QtWidget(order.front())->setFocus();
    QCOMPARE(QApplication::focusWidget(), QtWidget(order.front()));
    for (std::size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromStdString(order[i]->Name()));
    }
}

void TestForm1::noButtonIsDefault()
{
    Figure = TFigure{};
    for (TButton* button : {Form1->Button1, Form1->Button2, Form1->Button3}) {
        auto* push = static_cast<QPushButton*>(QtWidget(button));
        QVERIFY(!push->isDefault());
        QVERIFY(!push->autoDefault());
    }
    // Enter in the scale box must not press any button.
    QSignalSpy clicked(static_cast<QPushButton*>(QtWidget(Form1->Button1)), &QPushButton::clicked);
    TypeInto(*Form1->Edit1, "1");
    QTest::keyClick(QtWidget(Form1->Edit1), Qt::Key_Return);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(Figure, TFigure{});
    ClearEdits();
}

// A key press as the window system sends it, a repeat of a held key or not.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, bool repeat)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), repeat);
    QApplication::sendEvent(target, &release);
}

void TestForm1::enterOnAFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("presses");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << true;
    QTest::newRow("a repeat of a held Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true << false;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << false;
}

void TestForm1::enterOnAFocusedButton()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, repeat);
    QFETCH(bool, presses);
    Figure = TFigure{};
    TypeInto(*Form1->Edit1, "1");
    QWidget* button = QtWidget(Form1->Button1);
    button->setFocus();
    SendKey(button, key, Qt::KeyboardModifiers(modifiers), repeat);
    QCOMPARE(Figure == ResetState(), presses);
    ClearEdits();
}

void TestForm1::aHeldEnterAnswersNoDialog()
{
    // Enter held down on a button: the first press opens the dialog, and
    // its repeats neither answer it nor, once it is answered, open another.
    auto* push = static_cast<QPushButton*>(QtWidget(Form1->Button2));
    QSignalSpy clicked(push, &QPushButton::clicked);
    TypeInto(*Form1->Edit2, "abc");
    push->setFocus();
    bool stayedOpen = false;
    {
        TDialogAnswer answer(QMessageBox::Ok, [&](QMessageBox& box) {
            // The repeats reach the dialog's OK, where its focus is, and
            // the dialog itself.
            for (QWidget* target : {static_cast<QWidget*>(box.button(QMessageBox::Ok)), static_cast<QWidget*>(&box)})
                for (int i = 0; i < 5; ++i)
                    SendKey(target, Qt::Key_Return, Qt::NoModifier, true);
            stayedOpen = box.isVisible();
        });
        SendKey(push, Qt::Key_Return, Qt::NoModifier, false);
        QVERIFY(answer.Seen().Seen);
    }
    QVERIFY2(stayedOpen, "a repeat of Enter answered the dialog");
    for (int i = 0; i < 5; ++i)
        SendKey(push, Qt::Key_Return, Qt::NoModifier, true);
    QCOMPARE(clicked.count(), 1);
    ClearEdits();
}

void TestForm1::scaleOneDrawsTheBoat()
{
    QSignalSpy clicked(static_cast<QPushButton*>(QtWidget(Form1->Button1)), &QPushButton::clicked);
    TypeInto(*Form1->Edit1, "1");
    ClickOn(*Form1->Button1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(Figure, ResetState());

    const QImage picture = Snapshot(*Form1->PaintBox1);
    ExpectFrame(picture);
    struct {
        const char* What;
        QPoint At;
        QRgb Colour;
    } const probes[] = {
        {"cleared inside", {400, 400}, Background()},
        {"cleared corner", {1, 1}, Background()},
        {"hull", {160, 240}, ToRgb(HullColor)},
        {"hull near keel", {120, 273}, ToRgb(HullColor)},
        {"sail 1", {120, 170}, ToRgb(Sail1Color)},
        {"sail 2", {170, 170}, ToRgb(Sail2Color)},
        {"hull outline at vertex 0", {50, 200}, qRgb(0, 0, 0)},
        {"hull outline on the keel", {180, 275}, qRgb(0, 0, 0)},
        {"sail 1 mast", {140, 100}, qRgb(0, 0, 0)},
        {"sail 2 mast", {145, 100}, qRgb(0, 0, 0)},
        {"sail 2 foot", {200, 195}, qRgb(0, 0, 0)},
        {"gap between the masts", {142, 100}, Background()},
        {"gap between sails and deck", {100, 197}, Background()},
        {"beside the boat", {300, 150}, Background()},
    };
    for (const auto& probe : probes)
        QVERIFY2(picture.pixel(probe.At) == probe.Colour,
                 qPrintable(QStringLiteral("%1: %2").arg(probe.What, QString::fromStdString(Describe(picture.pixel(probe.At))))));

    // The cleared inside is exactly the colour the form paints around it.
    const QImage form = Snapshot(*Form1);
    QCOMPARE(form.pixel(20, 20), picture.pixel(400, 400));
    QCOMPARE(form.pixel(48 + 400, 56 + 400), picture.pixel(400, 400));
}

void TestForm1::commands_data()
{
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<QString>("dy");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("vertex0");
    QTest::addColumn<QPoint>("vertex1");
    QTest::addColumn<QPoint>("centre");

    QTest::newRow("scale half") << "0.5" << "" << "" << "" << 1 << QPoint(25, 100) << QPoint(52, 138) << QPoint(100, 100);
    QTest::newRow("scale two with blanks") << " 2 " << "" << "" << "" << 1 << QPoint(100, 400) << QPoint(210, 550) << QPoint(400, 400);
    QTest::newRow("scale one in another form") << "+1e0" << "" << "" << "" << 1 << QPoint(50, 200) << QPoint(105, 275) << QPoint(200, 200);
    QTest::newRow("rotate thirty") << "" << "30" << "" << "" << 2 << QPoint(70, 125) << QPoint(81, 218) << QPoint(200, 200);
    QTest::newRow("rotate thirty with leading blank") << "" << " 30" << "" << "" << 2 << QPoint(70, 125) << QPoint(81, 218) << QPoint(200, 200);
    QTest::newRow("rotate hex thirty") << "" << "$1E" << "" << "" << 2 << QPoint(70, 125) << QPoint(81, 218) << QPoint(200, 200);
    QTest::newRow("rotate x1e") << "" << "x1e" << "" << "" << 2 << QPoint(70, 125) << QPoint(81, 218) << QPoint(200, 200);
    QTest::newRow("rotate minus ninety") << "" << "-90" << "" << "" << 2 << QPoint(200, 350) << QPoint(275, 295) << QPoint(200, 200);
    QTest::newRow("translate right and up") << "" << "" << "10" << "20" << 3 << QPoint(60, 180) << QPoint(115, 255) << QPoint(210, 180);
    QTest::newRow("translate left and down") << "" << "" << "-50" << "-5" << 3 << QPoint(0, 205) << QPoint(55, 280) << QPoint(150, 205);
}

void TestForm1::commands()
{
    QFETCH(QString, scale);
    QFETCH(QString, angle);
    QFETCH(QString, dx);
    QFETCH(QString, dy);
    QFETCH(int, button);
    QFETCH(QPoint, vertex0);
    QFETCH(QPoint, vertex1);
    QFETCH(QPoint, centre);

    Figure = ResetState();
    TButton* buttons[] = {Form1->Button1, Form1->Button2, Form1->Button3};
    Command(scale, angle, dx, dy, buttons[button - 1]);
    QCOMPARE(QPoint(Figure.PointX[0], Figure.PointY[0]), vertex0);
    QCOMPARE(QPoint(Figure.PointX[1], Figure.PointY[1]), vertex1);
    QCOMPARE(QPoint(Figure.CenterX, Figure.CenterY), centre);

    // The picture shows the figure as it now is: each vertex of the hull
    // that lies inside the paint area is on its outline.
    const QImage picture = Snapshot(*Form1->PaintBox1);
    for (std::size_t i = 0; i < 4; ++i) {
        const QPoint p(Figure.PointX[i], Figure.PointY[i]);
        if (QRect(0, 0, 800, 800).contains(p))
            QCOMPARE(picture.pixel(p), qRgb(0, 0, 0));
    }
    ClearEdits();
}

void TestForm1::boatIsCutAtTheEdgesAfterScaleFour()
{
    Figure = ResetState();
    Command("4", "", "", "", Form1->Button1);
    const QImage picture = Snapshot(*Form1->PaintBox1);
    // The sail covers the frame where it reaches the edge, as any shape
    // drawn after the clearing rectangle does.
    QCOMPARE(picture.pixel(799, 100), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(799, 700), ToRgb(Sail2Color));
    QCOMPARE(picture.pixel(400, 799), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(790, 700), ToRgb(Sail2Color));
    QCOMPARE(picture.pixel(798, 770), ToRgb(Sail2Color));
    QCOMPARE(picture.pixel(500, 700), ToRgb(Sail1Color));
    const QImage form = Snapshot(*Form1);
    // Nothing right of or below the paint area was touched.
    for (int y = 56; y < 56 + 800; y += 7)
        QCOMPARE(form.pixel(48 + 800, y), Background());
    for (int x = 48; x < 48 + 800; x += 7)
        QCOMPARE(form.pixel(x, 56 + 800), Background());
    ClearEdits();
}

void TestForm1::sailsSitOnTheHullAfterScaleTenth()
{
    Figure = ResetState();
    Command("0.1", "", "", "", Form1->Button1);
    const QImage picture = Snapshot(*Form1->PaintBox1);
    // The sails' feet lie on the deck (row 20) and both masts on column 14.
    for (int x = 6; x <= 27; ++x)
        QCOMPARE(picture.pixel(x, 20), qRgb(0, 0, 0));
    for (int y = 3; y <= 20; ++y)
        QCOMPARE(picture.pixel(14, y), qRgb(0, 0, 0));
    QCOMPARE(picture.pixel(12, 18), ToRgb(Sail1Color));
    QCOMPARE(picture.pixel(17, 18), ToRgb(Sail2Color));
    QCOMPARE(picture.pixel(16, 24), ToRgb(HullColor));
    ClearEdits();
}

void TestForm1::halfTurnHangsTheSails()
{
    Figure = ResetState();
    Command("", "180", "", "", Form1->Button2);
    const QImage picture = Snapshot(*Form1->PaintBox1);
    QCOMPARE(picture.pixel(220, 160), ToRgb(HullColor));
    QCOMPARE(picture.pixel(280, 240), ToRgb(Sail1Color));
    QCOMPARE(picture.pixel(230, 240), ToRgb(Sail2Color));
    QCOMPARE(picture.pixel(300, 350), Background());
    ClearEdits();
}

void TestForm1::scaleMinusOneLeavesOnlyTheFrame()
{
    Figure = ResetState();
    Command("-1", "", "", "", Form1->Button1);
    const QImage picture = Snapshot(*Form1->PaintBox1);
    ExpectFrame(picture);
    for (int y = 1; y < 799; ++y)
        for (int x = 1; x < 799; ++x)
            QCOMPARE(picture.pixel(x, y), Background());
    ClearEdits();
}

void TestForm1::commandsBeforeResetDrawAPoint()
{
    Figure = TFigure{};
    Command("", "", "7", "-3", Form1->Button3);
    const QImage picture = Snapshot(*Form1->PaintBox1);
    ExpectFrame(picture);
    for (int y = 1; y < 12; ++y)
        for (int x = 1; x < 12; ++x)
            QCOMPARE(picture.pixel(x, y), (x == 7 && y == 3) ? qRgb(0, 0, 0) : Background());
    ClearEdits();
}

void TestForm1::pictureSurvivesARepaint()
{
    Figure = ResetState();
    Command("1", "", "", "", Form1->Button1);
    const QRect area = QtWidget(Form1->PaintBox1)->geometry();
    const QImage before = Snapshot(*Form1).copy(area);
    Form1->Hide();
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(Form1)));
    QtWidget(Form1)->repaint();
    QCOMPARE(Snapshot(*Form1).copy(area), before);
    ClearEdits();
}

void TestForm1::pictureSurvivesAResizeRightAfterDrawing()
{
    Figure = ResetState();
    // No event is handled between the command and the resizes.
    Command("1", "", "", "", Form1->Button1);
    Form1->PaintBox1->SetBounds(48, 56, 900, 900);
    Form1->PaintBox1->SetBounds(48, 56, 800, 800);
    const QImage picture = Snapshot(*Form1->PaintBox1);
    QCOMPARE(picture.pixel(160, 240), ToRgb(HullColor));
    QCOMPARE(picture.pixel(400, 400), Background());
    QCOMPARE(picture.pixel(799, 799), qRgb(0, 0, 0));
    ClearEdits();
}

void TestForm1::failures_data()
{
    QTest::addColumn<QString>("prepare"); // scale text run first, "" for none
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<QString>("dy");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("message");

    const QString tooLong = QString(254, '0') + "30";
    QTest::newRow("scale empty") << "1" << "" << "" << "" << "" << 1 << "\"\" is an invalid float.";
    QTest::newRow("rotate empty") << "1" << "" << "" << "" << "" << 2 << "\"\" is an invalid integer.";
    QTest::newRow("translate empty") << "1" << "" << "" << "" << "" << 3 << "\"\" is an invalid integer.";
    QTest::newRow("scale with thousands separator") << "1" << "1,0" << "" << "" << "" << 1 << "\"1,0\" is an invalid float.";
    QTest::newRow("scale beyond the double range") << "1" << "1e400" << "" << "" << "" << 1 << "Floating point overflow.";
    QTest::newRow("scale past 32 bits") << "1" << "1e8" << "" << "" << "" << 1 << "Range check error.";
    QTest::newRow("scale past 32 bits before 64") << "1" << "1e17" << "" << "" << "" << 1 << "Range check error.";
    QTest::newRow("scale past 64 bits") << "1" << "1e18" << "" << "" << "" << 1 << "Invalid floating point operation.";
    QTest::newRow("scale product overflows") << "1" << "1e308" << "" << "" << "" << 1 << "Floating point overflow.";
    QTest::newRow("scale text too long") << "1" << tooLong << "" << "" << "" << 1 << "\"" + tooLong + "\" is an invalid float.";
    QTest::newRow("rotate trailing blank") << "1" << "" << "30 " << "" << "" << 2 << "\"30 \" is an invalid integer.";
    QTest::newRow("rotate text too long") << "1" << "" << tooLong << "" << "" << 2 << "\"" + tooLong + "\" is an invalid integer.";
    QTest::newRow("rotate decimal past 32 bits") << "1" << "" << "4294967326" << "" << "" << 2 << "\"4294967326\" is an invalid integer.";
    QTest::newRow("translate bad dy") << "1" << "" << "" << "5" << "abc" << 3 << "\"abc\" is an invalid integer.";
    QTest::newRow("translate bad dx") << "1" << "" << "" << "abc" << "5" << 3 << "\"abc\" is an invalid integer.";
    QTest::newRow("translate bad dx reported first") << "1" << "" << "" << "abc" << "xyz" << 3 << "\"abc\" is an invalid integer.";
    QTest::newRow("translate past 32 bits") << "1" << "" << "" << "2147483647" << "0" << 3 << "Range check error.";
    QTest::newRow("markup stays text") << "1" << "<b>2</b>" << "" << "" << "" << 1 << "\"<b>2</b>\" is an invalid float.";
    QTest::newRow("cyrillic") << "1" << "два" << "" << "" << "" << 1 << "\"два\" is an invalid float.";
    QTest::newRow("before any reset") << "" << "" << "" << "q" << "" << 3 << "\"q\" is an invalid integer.";
}

void TestForm1::failures()
{
    QFETCH(QString, prepare);
    QFETCH(QString, scale);
    QFETCH(QString, angle);
    QFETCH(QString, dx);
    QFETCH(QString, dy);
    QFETCH(int, button);
    QFETCH(QString, message);

    Figure = TFigure{};
    if (!prepare.isEmpty())
        Command(prepare, "", "", "", Form1->Button1);
    const TFigure figureBefore = Figure;
    const QImage pictureBefore = Snapshot(*Form1->PaintBox1);

    TButton* buttons[] = {Form1->Button1, Form1->Button2, Form1->Button3};
    {
        TDialogAnswer answer(QMessageBox::Ok);
        Command(scale, angle, dx, dy, buttons[button - 1]);
        const TDialogSeen& seen = answer.Seen();
        QVERIFY(seen.Seen);
        QCOMPARE(seen.Title, QString::fromStdString(Application->Title()));
        QCOMPARE(seen.Text, message + "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
        QCOMPARE(seen.Icon, QMessageBox::Critical);
        QCOMPARE(seen.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel));
        QVERIFY(seen.OkIsDefault);
        QCOMPARE(seen.Format, Qt::PlainText);
    }
    QVERIFY(Form1->Visible());
    QCOMPARE(Figure, figureBefore);
    QCOMPARE(Snapshot(*Form1->PaintBox1), pictureBefore);
    ClearEdits();
}

void TestForm1::pastedTexts_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("box");

    const QChar nul(0);
    const QChar highSurrogate(0xD800);
    QTest::newRow("a NUL stays in the message") << QString("3") + nul + "0" << QString("\"3") + nul + "0\" is an invalid integer." << 2;
    QTest::newRow("a lone surrogate is a question mark") << QString("3") + highSurrogate + "0" << "\"3?0\" is an invalid integer." << 2;
    QTest::newRow("a line break is a blank") << "3\n0" << "\"3 0\" is an invalid integer." << 2;
    QTest::newRow("a line break after a number goes") << "30\n" << "" << 2;
    QTest::newRow("CRLF after a number goes") << "30\r\n" << "" << 2;
    QTest::newRow("a line break before a number goes") << "\n30" << "" << 2;
    QTest::newRow("line breaks at both ends go, the inner one is a blank") << "\r\n3\r\n0\n\n"
                                                                            << "\"3 0\" is an invalid integer." << 2;
    QTest::newRow("a shift with a line break after it") << "40\n" << "" << 3;
    QTest::newRow("CRLF is one blank") << "3\r\n0" << "\"3 0\" is an invalid integer." << 2;
    QTest::newRow("a carriage return is a blank") << "3\r0" << "\"3 0\" is an invalid integer." << 2;
    QTest::newRow("a megabyte is cut at the box's length") << QString(1000000, '9') << "\"" + QString(32767, '9') + "\" is an invalid integer." << 2;
    QTest::newRow("a good number pasted rotates") << "30" << "" << 2;
}

// What a paste into the angle box, or the shift's box, gives, as the dialog
// shows it: the same text as the page's box gives for the same paste.
void TestForm1::pastedTexts()
{
    QFETCH(QString, pasted);
    QFETCH(QString, message);
    QFETCH(int, box);

    Command("1", "", "", "", Form1->Button1);
    if (box == 3)
        TypeInto(*Form1->Edit4, "0");
    auto* line = static_cast<QLineEdit*>(QtWidget(box == 3 ? Form1->Edit3 : Form1->Edit2));
    line->setFocus();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Delete);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    TDialogAnswer answer(QMessageBox::Ok);
    ClickOn(box == 3 ? *Form1->Button3 : *Form1->Button2);
    QCOMPARE(answer.Seen().Seen, !message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(answer.Seen().Text, message + "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
    ClearEdits();
}

void TestForm1::okLeavesTheTypedTexts()
{
    QCOMPARE(Application->Title(), std::string("widget_tests"));
    TDialogAnswer answer(QMessageBox::Ok);
    Command("x", "y", "z", "w", Form1->Button2);
    QVERIFY(answer.Seen().Seen);
    QCOMPARE(Form1->Edit1->Text(), std::string("x"));
    QCOMPARE(Form1->Edit2->Text(), std::string("y"));
    QCOMPARE(Form1->Edit3->Text(), std::string("z"));
    QCOMPARE(Form1->Edit4->Text(), std::string("w"));
    ClearEdits();
}

void TestForm1::dialogTextRules_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("first");
    QTest::newRow("full stop appended") << "Range check error" << "Range check error.";
    QTest::newRow("full stop kept") << "Done." << "Done.";
    QTest::newRow("empty stays empty") << "" << "";
}

void TestForm1::dialogTextRules()
{
    QFETCH(QString, message);
    QFETCH(QString, first);
    QCOMPARE(QString::fromStdString(TApplication::ExceptionText(message.toStdString())),
             first + "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
}

// Rows and columns of the control's own image that hold text ink: pixels
// that read against the control's background (a contrast of 3 : 1 or more).
QRect InkBounds(const QImage& image, QRgb background)
{
    const TColor back = RGBToColor(qRed(background), qGreen(background), qBlue(background));
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (ContrastRatio(RGBToColor(qRed(p), qGreen(p), qBlue(p)), back) >= 3.0)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    return ink;
}

void TestForm1::textFitsAtTheUsersFont_data()
{
    QTest::addColumn<double>("points");
    QTest::newRow("9 pt") << 9.0;
    QTest::newRow("11 pt") << 11.0;
    QTest::newRow("12 pt") << 12.0;
    QTest::newRow("14 pt") << 14.0;
}

void TestForm1::textFitsAtTheUsersFont()
{
    QFETCH(double, points);
    const QFont before = QApplication::font();
    std::vector<QRect> laidOut;
    for (const auto& control : Form1->Controls())
        laidOut.push_back(QtWidget(control)->geometry());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    QApplication::setFont(font);
    // Qt hands the new font to shown widgets through posted events.
    QApplication::processEvents();
    QCOMPARE(QtWidget(Form1->Label1)->font().pointSizeF(), points);
    for (TEdit* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4})
        TypeInto(*edit, "-1234567890");

    for (std::size_t i = 0; i < laidOut.size(); ++i) {
        const TControl& control = *Form1->Controls()[i];
        const QRect now = QtWidget(&control)->geometry();
        QCOMPARE(now.topLeft(), laidOut[i].topLeft());
        QVERIFY2(now.width() >= laidOut[i].width() && now.height() >= laidOut[i].height(), control.Name().c_str());
    }
    for (const TControl* control : {static_cast<TControl*>(Form1->Label1), static_cast<TControl*>(Form1->Label2),
                                    static_cast<TControl*>(Form1->Label3)}) {
        const QImage image = Snapshot(*control);
        const QRect ink = InkBounds(image, image.pixel(image.width() - 1, image.height() - 1));
        QVERIFY2(!ink.isEmpty(), control->Name().c_str());
        QVERIFY2(ink.right() < image.width() - 1 && ink.bottom() < image.height() - 1 && ink.top() > 0,
                 qPrintable(QString("%1: ink %2..%3 x %4..%5 in %6 x %7").arg(control->Name().c_str())
                                .arg(ink.left()).arg(ink.right()).arg(ink.top()).arg(ink.bottom())
                                .arg(image.width()).arg(image.height())));
    }
    for (TEdit* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4}) {
        const QImage image = Snapshot(*edit);
        const QRgb base = ToRgb(edit->ResolvedColor());
        // Inside the frame: the text's ink must keep clear of it.
        const QRect inside = image.rect().adjusted(2, 2, -2, -2);
        const QRect ink = InkBounds(image.copy(inside), base);
        QVERIFY2(!ink.isEmpty(), edit->Name().c_str());
        QVERIFY2(ink.top() > 0 && ink.bottom() < inside.height() - 1,
                 qPrintable(QString("%1: ink rows %2..%3 of %4").arg(edit->Name().c_str()).arg(ink.top())
                                .arg(ink.bottom()).arg(inside.height())));
    }

    QApplication::setFont(before);
    QApplication::processEvents();
    for (std::size_t i = 0; i < laidOut.size(); ++i)
        QCOMPARE(QtWidget(Form1->Controls()[i].get())->geometry(), laidOut[i]);
    ClearEdits();
}

// A theme of the given window and text colours, for windows and edit boxes
// alike.
static QPalette Theme(QPalette palette, const QColor& window, const QColor& text)
{
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, window);
    palette.setColor(QPalette::Text, text);
    return palette;
}

void TestForm1::labelsReadOnDarkThemes_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(239, 239, 239) << QColor(0, 0, 0);
    QTest::newRow("dark") << QColor(53, 53, 53) << QColor(255, 255, 255);
    QTest::newRow("dark grey text") << QColor(30, 30, 30) << QColor(160, 160, 160);
}

void TestForm1::labelsReadOnDarkThemes()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(Theme(before, window, text));
    // A new window takes the theme as it starts.
    TForm1 form;
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(QtWidget(&form)));
    for (TEdit* edit : {form.Edit1, form.Edit2, form.Edit3, form.Edit4})
        TypeInto(*edit, "12345");
    for (const TControl* control : {static_cast<TControl*>(form.Label1), static_cast<TControl*>(form.Edit1),
                                    static_cast<TControl*>(form.Edit4)}) {
        const QImage image = Snapshot(*control);
        const QRgb background = ToRgb(control->ResolvedColor());
        // The darkest or lightest pixel that is not the background is the
        // core of a glyph.
        double best = 1;
        for (int y = 2; y < image.height() - 2; ++y)
            for (int x = 2; x < image.width() - 2; ++x) {
                const QRgb p = image.pixel(x, y);
                best = std::max(best, ContrastRatio(RGBToColor(qRed(p), qGreen(p), qBlue(p)),
                                                    RGBToColor(qRed(background), qGreen(background), qBlue(background))));
            }
        QVERIFY2(best >= 4.5, qPrintable(QString("%1 reads at %2 : 1").arg(control->Name().c_str()).arg(best)));
    }
    QApplication::setPalette(before);
}

void TestForm1::controlsFollowANewTheme_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("expectedText");
    QTest::newRow("dark grey text reads on the captions") << QColor(230, 230, 230) << QColor(64, 64, 64)
                                                          << QColor(64, 64, 64);
    QTest::newRow("white text does not") << QColor(53, 53, 53) << QColor(255, 255, 255) << QColor(0, 0, 0);
}

void TestForm1::controlsFollowANewTheme()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(QColor, expectedText);
    const QPalette before = QApplication::palette();
    const QColor labelTextBefore = QtWidget(Form1->Label1)->palette().color(QPalette::WindowText);
    // The window that is already open takes the new theme.
    QApplication::setPalette(Theme(before, window, text));
    QApplication::processEvents();
    QCOMPARE(QtWidget(Form1)->palette().color(QPalette::Window), window);
    for (const TLabel* label : {Form1->Label1, Form1->Label2, Form1->Label3}) {
        QCOMPARE(QtWidget(label)->palette().color(QPalette::WindowText), expectedText);
        QCOMPARE(QtWidget(label)->palette().color(QPalette::Window).rgb(), ToRgb(RGBToColor(185, 209, 234)));
    }
    for (const TEdit* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4})
        QCOMPARE(QtWidget(edit)->palette().color(QPalette::Text), expectedText);
    // The paint area clears to the new background.
    Command("1", "", "", "", Form1->Button1);
    QCOMPARE(Snapshot(*Form1->PaintBox1).pixel(400, 400), window.rgb());
    QApplication::setPalette(before);
    QApplication::processEvents();
    QCOMPARE(QtWidget(Form1->Label1)->palette().color(QPalette::WindowText), labelTextBefore);
    ClearEdits();
}

void TestForm1::longMessageIsWholeInTheDialog_data()
{
    QTest::addColumn<int>("digits");
    QTest::newRow("400 digits") << 400;
    QTest::newRow("the edit box's limit") << 32767;
}

void TestForm1::longMessageIsWholeInTheDialog()
{
    QFETCH(int, digits);
    const QString typed(digits, QLatin1Char('7'));
    Form1->Edit1->SetText(typed.toStdString());
    QCOMPARE(Form1->Edit1->Text().size(), static_cast<std::size_t>(digits));
    TDialogAnswer answer(QMessageBox::Ok);
    ClickOn(*Form1->Button1);
    const TDialogSeen& seen = answer.Seen();
    QVERIFY(seen.Seen);
    const QString expected = "\"" + typed + "\" is an invalid float.\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";
    QCOMPARE(seen.Text, expected);
    QCOMPARE(seen.ShownText, expected);
    QVERIFY2(seen.WrapsWithinItsWidth, "the text runs past the dialog's width");
    QVERIFY2(seen.Screen.contains(seen.Geometry),
             qPrintable(QString("dialog %1x%2+%3+%4 leaves the screen %5x%6")
                            .arg(seen.Geometry.width()).arg(seen.Geometry.height()).arg(seen.Geometry.x())
                            .arg(seen.Geometry.y()).arg(seen.Screen.width()).arg(seen.Screen.height())));
    ClearEdits();
}

void TestForm1::dialogShowsItsWholeMessageAtEveryFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("digits");
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"})
        for (const double points : {8.0, 9.0, 11.0, 14.0})
            for (const int digits : {0, 3, 300})
                QTest::addRow("%s %g pt, %d digits", family, points, digits) << QString(family) << points << digits;
}

void TestForm1::dialogShowsItsWholeMessageAtEveryFont()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(int, digits);
    const QFont before = QApplication::font();
    QFont font(family);
    font.setPointSizeF(points);
    QApplication::setFont(font);
    Form1->Edit2->SetText(std::string(static_cast<std::size_t>(digits), '7') + "x");
    TDialogAnswer answer(QMessageBox::Ok);
    ClickOn(*Form1->Button2);
    QApplication::setFont(before);
    const TDialogSeen& seen = answer.Seen();
    QVERIFY(seen.Seen);
    QVERIFY2(seen.WholeTextInView, "the message is taller than its view");
    QVERIFY2(!seen.ScrollBarShown, "a scroll bar for a message that fits");
    QVERIFY(seen.WrapsWithinItsWidth);
    ClearEdits();
}

void TestForm1::ctrlCCopiesTheDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("whole");
    const QString long300(300, QLatin1Char('9'));
    QTest::newRow("short input, on OK") << "abc" << "OK" << 0 << true;
    QTest::newRow("300 characters, on OK") << long300 << "OK" << 0 << true;
    QTest::newRow("on Cancel") << "abc" << "Cancel" << 0 << true;
    QTest::newRow("in the message, nothing selected") << "abc" << "view" << 0 << true;
    QTest::newRow("in the message, a selection") << "abc" << "view" << 5 << false;
    QTest::newRow("in a long message, a selection") << long300 << "view" << 120 << false;
}

void TestForm1::ctrlCCopiesTheDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, focus);
    QFETCH(int, selected);
    QFETCH(bool, whole);
    Form1->Edit2->SetText(typed.toStdString());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QString copied;
    QWidget* focusBefore = nullptr;
    QWidget* focusAfter = nullptr;
    TDialogAnswer answer(QMessageBox::Ok, [&](QMessageBox& box) {
        QWidget* target = nullptr;
        if (focus == "view") {
            auto* view = box.findChild<QTextEdit*>();
            QTextCursor cursor(view->document());
            cursor.setPosition(1);
            cursor.setPosition(1 + selected, QTextCursor::KeepAnchor);
            view->setTextCursor(cursor);
            target = view;
        } else {
            target = box.button(focus == "OK" ? QMessageBox::Ok : QMessageBox::Cancel);
        }
        target->setFocus();
        focusBefore = QApplication::focusWidget();
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
        focusAfter = QApplication::focusWidget();
        copied = QApplication::clipboard()->text();
    });
    ClickOn(*Form1->Button2);
    QVERIFY(answer.Seen().Seen);
    QCOMPARE(focusAfter, focusBefore);
    const QString message = "\"" + typed + "\" is an invalid integer.\n\nPress OK to ignore and risk data corruption.\n"
                            "Press Cancel to kill the program.";
    const QString line = QStringLiteral("---------------------------\n");
    if (whole)
        QCOMPARE(copied, line + "widget_tests\n" + line + message + "\n" + line + "OK   Cancel   \n" + line);
    else
        QCOMPARE(copied, message.mid(1, selected));
    ClearEdits();
}

void TestForm1::localeSeparators()
{
    // The CTest entries run this binary under a "." and a "," locale and say
    // which separator the toolkit must have read.
    const QByteArray expected = qgetenv("SAILBOAT_TEST_DECIMAL_SEPARATOR");
    QVERIFY2(!expected.isEmpty(), "SAILBOAT_TEST_DECIMAL_SEPARATOR not set");
    const bool comma = expected == ",";
    QCOMPARE(FormatSettings.DecimalSeparator, comma ? U',' : U'.');

    Figure = TFigure{};
    {
        TDialogAnswer answer(QMessageBox::Ok);
        Command(comma ? "1.5" : "1,5", "", "", "", Form1->Button1);
        QVERIFY(answer.Seen().Seen);
        QVERIFY(answer.Seen().Text.startsWith(comma ? "\"1.5\" is an invalid float." : "\"1,5\" is an invalid float."));
    }
    QCOMPARE(Figure, TFigure{});
    Command(comma ? "1,0" : "1.0", "", "", "", Form1->Button1);
    QCOMPARE(Figure, ResetState());
    Command(comma ? "1,5" : "1.5", "", "", "", Form1->Button1);
    QCOMPARE(Figure.CenterX, 300);
    ClearEdits();
}

#include "Form1Test.moc"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    StartUp(application);
    TestForm1 test;
    return QTest::qExec(&test, argc, argv);
}
