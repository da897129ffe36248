// Every figure is measured beside its floor in the same run; the table
// reports medians of repeated runs and the ratio against the target.
#include "TWidgetPeer.h"
#include "FormatSettings.h"
#include "ParseInteger.h"
#include "ParseReal.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

TFigure ResetState()
{
    TFigure figure;
    ResetFigure(figure);
    return figure;
}

TFigure Turned30(double scale)
{
    TFigure figure = ResetState();
    RotateFigure(figure, 30);
    if (scale != 1.0)
        ScaleFigure(figure, scale);
    return figure;
}

TFigure Scaled(double scale)
{
    TFigure figure = ResetState();
    if (scale != 1.0)
        ScaleFigure(figure, scale);
    return figure;
}

// Ctrl+A and Delete clear the line first; without them the keys would add to the text of the
// previous round, making 21 out of 2 and 1.
void Type(QWidget* line, const char* text)
{
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, QString::fromLatin1(text));
}

// Lets the paint box copy its picture to the window, as the event loop does
// after a command.
void Repaint()
{
    // Queued calls go first because one of them may ask for a repaint; the second line then
    // delivers the update request which that posts. The nullptr stands for any receiver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

QPolygon GroupPolygon(const TFigure& figure, const TVertexGroup& group)
{
    QPolygon points;
    for (int i = 0; i < group.Count; ++i)
        points << QPoint(figure.PointX[static_cast<std::size_t>(group.First + i)],
                         figure.PointY[static_cast<std::size_t>(group.First + i)]);
    return points;
}

// What a plain Qt program does for Draw: the framed clear and the three
// filled, outlined polygons, with QPainter into a QImage.
void PaintFigure(QImage& image, const TFigure& figure)
{
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(QApplication::palette().color(QPalette::Window));
    // A one-pixel outline reaches one past the given size, so 800 columns take a width of 799,
    // with the right edge on column 799.
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    painter.setBrush(QColor(181, 181, 181));
    painter.drawPolygon(GroupPolygon(figure, Hull), Qt::WindingFill);
    painter.setBrush(QColor(0, 245, 255));
    painter.drawPolygon(GroupPolygon(figure, Sail1), Qt::WindingFill);
    painter.setBrush(QColor(0, 197, 205));
    painter.drawPolygon(GroupPolygon(figure, Sail2), Qt::WindingFill);
}

// Every call draws a figure other than the one on the picture, so every call
// changes what the user sees.
void Floor_QPainter(benchmark::State& state, double scale)
{
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    const TFigure figures[2] = {Scaled(scale), Turned30(scale)};
    std::size_t next = 0;
    for (auto _ : state) {
        PaintFigure(image, figures[next]);
        next ^= 1;
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The least any drawing of the whole picture costs: writing every pixel once.
void Floor_Fill(benchmark::State& state)
{
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    std::uint32_t value = 0xFFF0F0F0u;
    for (auto _ : state) {
        // At 32 bits a pixel the rows follow one another without padding, so one fill covers all
        // 640,000 pixels.
        std::fill(pixels, pixels + 800 * 800, value);
        // Flipping the lowest bit makes successive passes write different values.
        value ^= 1;
        benchmark::DoNotOptimize(pixels);
        benchmark::ClobberMemory();
    }
}

// Measures Form1's own drawing: the boat and its turned twin take turns in the global Figure,
// which Draw reads. The copy of one figure falls inside the timing.
void Draw_Alternating(benchmark::State& state, double scale)
{
    const TFigure figures[2] = {Scaled(scale), Turned30(scale)};
    std::size_t next = 0;
    for (auto _ : state) {
        Figure = figures[next];
        next ^= 1;
        Form1->Draw();
    }
    // Stands outside the loop, so passing the picture on to the window is not timed and no pending
    // update is left to the next benchmark.
    Repaint();
}

// A far-away figure drawn again and again: all but the frame lies off the area.
void Draw_Far(benchmark::State& state, double scale)
{
    Figure = Scaled(scale);
    for (auto _ : state) {
        Form1->Draw();
    }
    Repaint();
}

// A plain Qt Widgets window of Form1's size with the same edit boxes, buttons
// and an 800 x 800 picture, whose buttons do what Form1's do with Qt's own
// conversions and QPainter: the floor for a whole command.
class TPlainWindow : public QWidget {
public:
    TPlainWindow()
    {
        setWindowTitle("Plain");
        move(201, 2);
        resize(1341, 989);
        FPicture.setGeometry(48, 56, 800, 800);
        FScaleEdit.setGeometry(992, 144, 88, 28);
        FScale.setGeometry(952, 192, 173, 50);
        FAngleEdit.setGeometry(992, 392, 99, 28);
        FRotate.setGeometry(952, 448, 177, 48);
        FDxEdit.setGeometry(944, 648, 88, 28);
        FDyEdit.setGeometry(1056, 648, 90, 28);
        FShift.setGeometry(965, 704, 164, 50);
        QObject::connect(&FScale, &QPushButton::clicked, [this] {
            ScaleFigure(FFigure, FScaleEdit.text().toDouble());
            Draw();
        });
        QObject::connect(&FRotate, &QPushButton::clicked, [this] {
            RotateFigure(FFigure, FAngleEdit.text().toInt());
            Draw();
        });
        QObject::connect(&FShift, &QPushButton::clicked, [this] {
            TranslateFigure(FFigure, FDxEdit.text().toInt(), FDyEdit.text().toInt());
            Draw();
        });
    }

    // Keeps the picture off screen: PaintFigure writes into Image, and a paint event only copies
    // the exposed part from it. Drawing and showing are thus two steps, the second of them
    // triggered by Repaint.
    class TPicture : public QWidget {
    public:
        using QWidget::QWidget;
        QImage Image{800, 800, QImage::Format_ARGB32_Premultiplied};

    protected:
        void paintEvent(QPaintEvent* event) override
        {
            QPainter painter(this);
            painter.drawImage(event->rect(), Image, event->rect());
        }
    };

    void Draw()
    {
        PaintFigure(FPicture.Image, FFigure);
        FPicture.update();
    }

    TFigure FFigure = ResetState();
    // The children are members with this as parent. Members are destroyed before the QWidget base
    // and take themselves off the parent's list, so the parent does not delete them a second time.
    TPicture FPicture{this};
    QLineEdit FScaleEdit{this};
    QPushButton FScale{"Scale", this};
    QLineEdit FAngleEdit{this};
    QPushButton FRotate{"Rotate", this};
    QLineEdit FDxEdit{this};
    QLineEdit FDyEdit{this};
    QPushButton FShift{"Shift", this};
};

// Borrowed pointer to the window that lives in main; it is set before the benchmarks run.
TPlainWindow* Plain = nullptr;

using TInputs = std::vector<std::pair<QWidget*, const char*>>;

// Runs a command by typing and clicking, alternating between two inputs that
// each change the picture.
void Command(benchmark::State& state, QWidget* button, const TInputs& first, const TInputs& second, TFigure& figure)
{
    // figure has to be the one that button's handler changes: the global Figure for Form1,
    // Plain->FFigure for the plain window. The reset makes each run start from the same boat.
    figure = ResetState();
    bool odd = false;
    // One pass times the whole path: clearing and typing, the click, parsing, transforming,
    // drawing and the copy to the window. odd starts false, so passes use first, second, first and
    // so on.
    for (auto _ : state) {
        for (const auto& [edit, text] : odd ? second : first)
            Type(edit, text);
        QTest::mouseClick(button, Qt::LeftButton);
        Repaint();
        odd = !odd;
    }
}

void Command_Scale(benchmark::State& state)
{
    Command(state, QtWidget(Form1->Button1), {{QtWidget(Form1->Edit1), "2"}}, {{QtWidget(Form1->Edit1), "1"}}, Figure);
}
void Command_Rotate(benchmark::State& state)
{
    Command(state, QtWidget(Form1->Button2), {{QtWidget(Form1->Edit2), "30"}}, {{QtWidget(Form1->Edit2), "-30"}}, Figure);
}
void Command_Shift(benchmark::State& state)
{
    Command(state, QtWidget(Form1->Button3), {{QtWidget(Form1->Edit3), "25"}, {QtWidget(Form1->Edit4), "0"}},
            {{QtWidget(Form1->Edit3), "-25"}, {QtWidget(Form1->Edit4), "0"}}, Figure);
}
void Plain_Scale(benchmark::State& state)
{
    Command(state, &Plain->FScale, {{&Plain->FScaleEdit, "2"}}, {{&Plain->FScaleEdit, "1"}}, Plain->FFigure);
}
void Plain_Rotate(benchmark::State& state)
{
    Command(state, &Plain->FRotate, {{&Plain->FAngleEdit, "30"}}, {{&Plain->FAngleEdit, "-30"}}, Plain->FFigure);
}
void Plain_Shift(benchmark::State& state)
{
    Command(state, &Plain->FShift, {{&Plain->FDxEdit, "25"}, {&Plain->FDyEdit, "0"}},
            {{&Plain->FDxEdit, "-25"}, {&Plain->FDyEdit, "0"}}, Plain->FFigure);
}

const std::string ShortInteger = "-30";
const std::string LongInteger = std::string(252, '0') + "-30";
const std::string LongIntegerValid = std::string(252, ' ') + "-30";
const std::string ShortReal = "1.5";
// The worst case: every one of the 255 characters is a digit to accumulate.
const std::string LongReal = std::string(253, '7') + ".5";

// The text is a constant built before the run, so its construction is not timed; DoNotOptimize
// keeps the call whose result goes unused.
void Parse_Integer3(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseInteger(ShortInteger));
}
void Parse_Integer255(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseInteger(LongIntegerValid));
}
void Parse_Real3(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseReal(ShortReal, FormatSettings));
}
void Parse_Real255(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseReal(LongReal, FormatSettings));
}

void Op_Scale(benchmark::State& state)
{
    TFigure figure = ResetState();
    for (auto _ : state) {
        // The figure carries over from pass to pass, so the factor is a neutral 1.0 and the boat
        // does not grow with the number of passes.
        ScaleFigure(figure, 1.0);
        benchmark::DoNotOptimize(figure);
    }
}
void Op_Rotate(benchmark::State& state)
{
    TFigure figure = ResetState();
    for (auto _ : state) {
        // A full turn leaves the boat facing the same way after any number of passes.
        RotateFigure(figure, 360);
        benchmark::DoNotOptimize(figure);
    }
}
void Op_Translate(benchmark::State& state)
{
    TFigure figure = ResetState();
    for (auto _ : state) {
        TranslateFigure(figure, 0, 0);
        benchmark::DoNotOptimize(figure);
    }
}

// Keeps the median of each benchmark's repetitions, in nanoseconds.
class TCollector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The runs delivered are aggregates such as mean and median, because main asks for
        // aggregates only. function_name is the registered name without the suffixes for minimum
        // time and repetitions, so main can look up "Draw" as it stands. The time comes in the
        // unit set at registration, nanoseconds.
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                Median[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    std::map<std::string, double> Median;
};

void Row(const std::string& what, double ns, const std::string& floorName, double floorNs, const std::string& target,
         bool holds)
{
    // A benchmark that was not run arrives as 0, which would pass a check such as ns < 1000; this
    // turns it into a no.
    holds = holds && ns > 0;
    // A floor of 0 means there is none and prints as a dash. Otherwise the text is cut, not
    // rounded: 1500 ns over a floor of 800 ns is 1.875000 and prints as 1.875.
    const std::string ratio = floorNs > 0 ? std::to_string(ns / floorNs).substr(0, 5) : "-";
    const std::string floorTime = floorNs > 0 ? std::to_string(floorNs / 1000).substr(0, 8) : "-";
    std::printf("| %s | %.3f | %s | %s | %s | %s | %s |\n", what.c_str(), ns / 1000, floorName.c_str(), floorTime.c_str(),
                ratio.c_str(), target.c_str(), holds ? "yes" : "no");
}

void RatioRow(const std::string& what, double ns, const std::string& floorName, double floorNs, double target)
{
    char text[32];
    std::snprintf(text, sizeof text, "ratio ≤ %.1f", target);
    // With a floor of 0 the quotient is infinite or not a number, neither of which is ≤ target, so
    // the row says no.
    Row(what, ns, floorName, floorNs, text, ns / floorNs <= target);
}

} // namespace

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    application.Initialize();
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    Form1->Show();
    TPlainWindow plain;
    Plain = &plain;
    plain.show();
    // Qt paints a window only once it is exposed, so without this wait the commands could be timed
    // with the copying left out.
    if (!QTest::qWaitForWindowExposed(QtWidget(Form1)) || !QTest::qWaitForWindowExposed(&plain)) {
        std::fprintf(stderr, "the windows were not exposed\n");
        return 1;
    }

    // Each benchmark runs seven times for at least 0.1 s, and the median is the fourth-longest
    // time. The unit has to stay nanoseconds, since the table's limits and conversions count on
    // it.
    const auto add = [](const char* name, auto function) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kNanosecond)
            ->MinTime(0.1)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    };
    add("Floor_QPainter", [](benchmark::State& s) { Floor_QPainter(s, 1.0); });
    add("Floor_QPainter4", [](benchmark::State& s) { Floor_QPainter(s, 4.0); });
    add("Floor_Fill", Floor_Fill);
    add("Draw", [](benchmark::State& s) { Draw_Alternating(s, 1.0); });
    add("Draw_Scaled4", [](benchmark::State& s) { Draw_Alternating(s, 4.0); });
    add("Draw_Scaled1e3", [](benchmark::State& s) { Draw_Far(s, 1e3); });
    add("Draw_Scaled1e6", [](benchmark::State& s) { Draw_Far(s, 1e6); });
    // The same measurement as Draw at a later point of the run; averaging the two below evens out
    // a slow drift of the machine's speed.
    add("Draw_Again", [](benchmark::State& s) { Draw_Alternating(s, 1.0); });
    add("Command_Scale", Command_Scale);
    add("Plain_Scale", Plain_Scale);
    add("Command_Rotate", Command_Rotate);
    add("Plain_Rotate", Plain_Rotate);
    add("Command_Shift", Command_Shift);
    add("Plain_Shift", Plain_Shift);
    add("Parse_Integer3", Parse_Integer3);
    add("Parse_Integer255", Parse_Integer255);
    add("Parse_Real3", Parse_Real3);
    add("Parse_Real255", Parse_Real255);
    add("Op_Scale", Op_Scale);
    add("Op_Rotate", Op_Rotate);
    add("Op_Translate", Op_Translate);

    benchmark::Initialize(&argc, argv);
    TCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    auto& m = collector.Median;
    const double draw = (m["Draw"] + m["Draw_Again"]) / 2;

    RatioRow("Draw, reset and turned boat in turn", draw, "QPainter, same alternation", m["Floor_QPainter"], 1.0);
    RatioRow("Draw, reset and turned boat in turn", draw, "std::fill of the 800 × 800 picture", m["Floor_Fill"], 1.5);
    RatioRow("Draw, scaled by 4, in turn", m["Draw_Scaled4"], "QPainter, same alternation", m["Floor_QPainter4"], 1.0);
    // From here the floor is the ordinary Draw: a boat far outside the area may cost at most half
    // as much again.
    RatioRow("Draw, scaled by 10^3", m["Draw_Scaled1e3"], "Draw, reset and turned boat in turn", draw, 1.5);
    RatioRow("Draw, scaled by 10^6", m["Draw_Scaled1e6"], "Draw, reset and turned boat in turn", draw, 1.5);
    for (const char* name : {"Scale", "Rotate", "Shift"}) {
        const double ns = m[std::string("Command_") + name];
        const double floor = m[std::string("Plain_") + name];
        // Both limits must hold: 900,000 ns over a floor of 800,000 is under 1 ms yet fails with a
        // ratio of 1.125.
        Row(std::string("whole command, ") + name, ns, "plain Qt program, same events", floor, "ratio ≤ 1.1, < 1 ms",
            ns / floor <= 1.1 && ns < 1e6);
    }
    for (const char* kind : {"Integer", "Real"}) {
        const std::string name = std::string("Parse") + kind;
        const double longText = m["Parse_" + std::string(kind) + "255"];
        const double shortText = m["Parse_" + std::string(kind) + "3"];
        Row(name + ", 3 characters", shortText, "-", 0, "< 1 µs", shortText < 1000);
        // The short text serves as floor for the ratio column only; the verdict rests on the 1000
        // ns limit.
        Row(name + ", 255 characters", longText, name + ", 3 characters", shortText, "< 1 µs", longText < 1000);
    }
    for (const char* name : {"Op_Scale", "Op_Rotate", "Op_Translate"}) {
        const double ns = m[name];
        // name + 3 skips "Op_", so "Op_Scale" prints as ScaleFigure.
        Row(std::string(name + 3) + "Figure", ns, "-", 0, "< 1 µs", ns < 1000);
    }
    return 0;
}
