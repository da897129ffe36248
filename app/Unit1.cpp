/*
 * Turns clicks in the boat window into changes of the shared Figure and repaints it. Each click
 * handler parses its edit boxes, transforms Figure in place and calls Draw, which reads Figure and
 * fills the whole paint area. The constructor must have fetched the controls before a handler or
 * Draw can use them.
 */
#include "Unit1.h"

#include "FigureDescription.h"
#include "FormatSettings.h"
#include "ParseInteger.h"
#include "ParseReal.h"

#include <array>

TForm1* Form1 = nullptr;
TFigure Figure;

namespace {

// Copies N consecutive vertices from group.First on; a First of 4 with N = 3 gives vertices 4, 5
// and 6. N comes from the caller, not from the group, so it must match the group's vertex count.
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
    Button1 = RequireControl<TButton>("Button1");
    Button2 = RequireControl<TButton>("Button2");
    Button3 = RequireControl<TButton>("Button3");
    Edit1 = RequireControl<TEdit>("Edit1");
    Edit2 = RequireControl<TEdit>("Edit2");
    Edit3 = RequireControl<TEdit>("Edit3");
    Edit4 = RequireControl<TEdit>("Edit4");
    Label1 = RequireControl<TLabel>("Label1");
    Label2 = RequireControl<TLabel>("Label2");
    Label3 = RequireControl<TLabel>("Label3");
    PaintBox1 = RequireControl<TPaintBox>("PaintBox1");
    PaintBox1->SetAccessibleText(PaintAreaName, BlankPaintArea);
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
    // Both numbers are parsed before the figure moves, so an exception from either leaves it
    // unshifted.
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
    // Covers the previous picture; the hull and sails then go on top, later ones over earlier
    // ones.
    canvas.Rectangle(0, 0, PaintBox1->Width(), PaintBox1->Height());
    canvas.Brush.Color = HullColor;
    canvas.Polygon(GroupPoints<4>(Hull));
    canvas.Brush.Color = Sail1Color;
    canvas.Polygon(GroupPoints<3>(Sail1));
    canvas.Brush.Color = Sail2Color;
    canvas.Polygon(GroupPoints<3>(Sail2));
    PaintBox1->SetAccessibleText(PaintAreaName, DescribeFigure(Figure, PaintBox1->Width(), PaintBox1->Height()));
}
