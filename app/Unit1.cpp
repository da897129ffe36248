#include "Unit1.h"

#include "FormatSettings.h"
#include "ParseInteger.h"
#include "ParseReal.h"

#include <array>
#include <stdexcept>

TForm1* Form1 = nullptr;
TFigure Figure;

namespace {

template <class T> T* Require(T* control, const char* name)
{
    if (control == nullptr)
        throw std::logic_error(std::string("Form1 layout lacks ") + name);
    return control;
}

template <std::size_t N> std::array<TPoint, N> GroupPoints(const TVertexGroup& group)
{
    std::array<TPoint, N> points;
    for (std::size_t i = 0; i < N; ++i) {
        const auto vertex = static_cast<std::size_t>(group.First) + i;
        points[i] = {Figure.PointX[vertex], Figure.PointY[vertex]};
    }
    return points;
}

} // namespace

TForm1::TForm1()
{
    RegisterHandler("Button1Click", [this](TObject* sender) { Button1Click(sender); });
    RegisterHandler("Button2Click", [this](TObject* sender) { Button2Click(sender); });
    RegisterHandler("Button3Click", [this](TObject* sender) { Button3Click(sender); });
    LoadLayout(":/sailboat/layouts/Form1.json");
    Button1 = Require(FindControl<TButton>("Button1"), "Button1");
    Button2 = Require(FindControl<TButton>("Button2"), "Button2");
    Button3 = Require(FindControl<TButton>("Button3"), "Button3");
    Edit1 = Require(FindControl<TEdit>("Edit1"), "Edit1");
    Edit2 = Require(FindControl<TEdit>("Edit2"), "Edit2");
    Edit3 = Require(FindControl<TEdit>("Edit3"), "Edit3");
    Edit4 = Require(FindControl<TEdit>("Edit4"), "Edit4");
    Label1 = Require(FindControl<TLabel>("Label1"), "Label1");
    Label2 = Require(FindControl<TLabel>("Label2"), "Label2");
    Label3 = Require(FindControl<TLabel>("Label3"), "Label3");
    PaintBox1 = Require(FindControl<TPaintBox>("PaintBox1"), "PaintBox1");
}

void TForm1::Button1Click(TObject*)
{
    const double factor = ParseReal(Edit1->Text(), FormatSettings);
    ScaleFigure(Figure, factor);
    Form1->Draw();
}

void TForm1::Button2Click(TObject*)
{
    const std::int32_t angle = ParseInteger(Edit2->Text());
    RotateFigure(Figure, angle);
    Form1->Draw();
}

void TForm1::Button3Click(TObject*)
{
    const std::int32_t dx = ParseInteger(Edit3->Text());
    const std::int32_t dy = ParseInteger(Edit4->Text());
    TranslateFigure(Figure, dx, dy);
    Form1->Draw();
}

void TForm1::Init() { ResetFigure(Figure); }

void TForm1::Draw()
{
    TCanvas& canvas = PaintBox1->Canvas();
    canvas.Brush.Color = clDefault;
    canvas.Rectangle(0, 0, PaintBox1->Width(), PaintBox1->Height());
    canvas.Brush.Color = HullColor;
    canvas.Polygon(GroupPoints<4>(Hull));
    canvas.Brush.Color = Sail1Color;
    canvas.Polygon(GroupPoints<3>(Sail1));
    canvas.Brush.Color = Sail2Color;
    canvas.Polygon(GroupPoints<3>(Sail2));
}
