// Every figure is measured beside its floor in the same run; the table
// reports medians of repeated runs and the ratio against the target.
#include "FormatSettings.h"
#include "ParseInteger.h"
#include "ParseReal.h"
#include "TApplication.h"
#include "Unit1.h"
#include "Unit2.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <benchmark/benchmark.h>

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

void Type(TEdit* edit, const char* text)
{
    auto* line = static_cast<QLineEdit*>(edit->Widget());
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, QString::fromLatin1(text));
}

// Lets the paint box copy its picture to the window, as the event loop does
// after a command.
void Repaint()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void Floor_QPainter(benchmark::State& state)
{
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    const TFigure figure = ResetState();
    auto polygon = [&figure](const TVertexGroup& group) {
        QPolygon points;
        for (int i = 0; i < group.Count; ++i)
            points << QPoint(figure.PointX[static_cast<std::size_t>(group.First + i)],
                             figure.PointY[static_cast<std::size_t>(group.First + i)]);
        return points;
    };
    const QPolygon hull = polygon(Hull), sail1 = polygon(Sail1), sail2 = polygon(Sail2);
    const QColor background = QApplication::palette().color(QPalette::Window);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(background);
        painter.drawRect(0, 0, 799, 799);
        painter.setBrush(QColor(181, 181, 181));
        painter.drawPolygon(hull, Qt::WindingFill);
        painter.setBrush(QColor(0, 245, 255));
        painter.drawPolygon(sail1, Qt::WindingFill);
        painter.setBrush(QColor(0, 197, 205));
        painter.drawPolygon(sail2, Qt::WindingFill);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Draw until its picture is complete: the paint box finishes a clear of the
// whole area only when the picture is next shown, so that is measured too.
void Draw_Scaled(benchmark::State& state, double factor)
{
    Figure = ResetState();
    ScaleFigure(Figure, factor);
    for (auto _ : state) {
        Form1->Draw();
        Form1->PaintBox1->Resolve();
    }
    Repaint();
}

void Draw_Reset(benchmark::State& state) { Draw_Scaled(state, 1.0); }

void Command(benchmark::State& state, TButton* button, std::vector<std::pair<TEdit*, const char*>> inputs)
{
    Figure = ResetState();
    for (auto _ : state) {
        for (const auto& [edit, text] : inputs)
            Type(edit, text);
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
        Repaint();
    }
    if (!(Figure == ResetState()))
        state.SkipWithError("the command did not keep the reset figure");
}

void Command_Scale(benchmark::State& state) { Command(state, Form1->Button1, {{Form1->Edit1, "1"}}); }
void Command_Rotate(benchmark::State& state) { Command(state, Form1->Button2, {{Form1->Edit2, "360"}}); }
void Command_Shift(benchmark::State& state) { Command(state, Form1->Button3, {{Form1->Edit3, "0"}, {Form1->Edit4, "0"}}); }

const std::string ShortInteger = "-30";
const std::string LongInteger = std::string(252, '0') + "-30";
const std::string LongIntegerValid = std::string(252, ' ') + "-30";
const std::string ShortReal = "1.5";
// The worst case: every one of the 255 characters is a digit to accumulate.
const std::string LongReal = std::string(253, '7') + ".5";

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
        ScaleFigure(figure, 1.0);
        benchmark::DoNotOptimize(figure);
    }
}
void Op_Rotate(benchmark::State& state)
{
    TFigure figure = ResetState();
    for (auto _ : state) {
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
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                Median[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    std::map<std::string, double> Median;
};

void Row(const std::string& what, double ns, const std::string& floorName, double floorNs, const std::string& target,
         bool holds)
{
    holds = holds && ns > 0;
    const std::string ratio = floorNs > 0 ? std::to_string(ns / floorNs).substr(0, 5) : "-";
    const std::string floorTime = floorNs > 0 ? std::to_string(floorNs / 1000).substr(0, 8) : "-";
    std::printf("| %s | %.3f | %s | %s | %s | %s | %s |\n", what.c_str(), ns / 1000, floorName.c_str(), floorTime.c_str(),
                ratio.c_str(), target.c_str(), holds ? "yes" : "no");
}

void RatioRow(const std::string& what, double ns, const std::string& floorName, double floorNs, double target)
{
    char text[32];
    std::snprintf(text, sizeof text, "ratio ≤ %.1f", target);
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
    if (!QTest::qWaitForWindowExposed(Form1->Widget())) {
        std::fprintf(stderr, "Form1 was not exposed\n");
        return 1;
    }

    const auto add = [](const char* name, auto function) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kNanosecond)
            ->MinTime(0.1)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true);
    };
    add("Floor_QPainter", Floor_QPainter);
    add("Draw_Reset", Draw_Reset);
    add("Draw_Scaled4", [](benchmark::State& s) { Draw_Scaled(s, 4.0); });
    add("Draw_Scaled1e3", [](benchmark::State& s) { Draw_Scaled(s, 1e3); });
    add("Draw_Scaled1e6", [](benchmark::State& s) { Draw_Scaled(s, 1e6); });
    add("Draw_Reset_Again", Draw_Reset);
    add("Command_Scale", Command_Scale);
    add("Command_Rotate", Command_Rotate);
    add("Command_Shift", Command_Shift);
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
    const double draw = (m["Draw_Reset"] + m["Draw_Reset_Again"]) / 2;

    RatioRow("Draw, reset figure", draw, "QPainter, same shapes", m["Floor_QPainter"], 1.3);
    RatioRow("Draw, scaled by 4", m["Draw_Scaled4"], "Draw, reset figure", draw, 1.5);
    RatioRow("Draw, scaled by 10^3", m["Draw_Scaled1e3"], "Draw, reset figure", draw, 1.5);
    RatioRow("Draw, scaled by 10^6", m["Draw_Scaled1e6"], "Draw, reset figure", draw, 1.5);
    for (const char* name : {"Command_Scale", "Command_Rotate", "Command_Shift"}) {
        const double ns = m[name];
        Row(std::string("whole command, ") + (name + 8), ns, "Draw, reset figure", draw, "ratio ≤ 1.5, < 1 ms",
            ns / draw <= 1.5 && ns < 1e6);
    }
    for (const char* kind : {"Integer", "Real"}) {
        const std::string name = std::string("Parse") + kind;
        const double longText = m["Parse_" + std::string(kind) + "255"];
        const double shortText = m["Parse_" + std::string(kind) + "3"];
        Row(name + ", 3 characters", shortText, "-", 0, "< 1 µs", shortText < 1000);
        Row(name + ", 255 characters", longText, name + ", 3 characters", shortText, "< 1 µs", longText < 1000);
    }
    for (const char* name : {"Op_Scale", "Op_Rotate", "Op_Translate"}) {
        const double ns = m[name];
        Row(std::string(name + 3) + "Figure", ns, "-", 0, "< 1 µs", ns < 1000);
    }
    return 0;
}
