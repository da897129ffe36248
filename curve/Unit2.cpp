#include "Unit2.h"

#include "Curve.h"
#include "CurveDescription.h"
#include "FigureDescription.h"
#include "FormatSettings.h"
#include "ParseReal.h"


TForm2* Form2 = nullptr;

TForm2::TForm2()
{
    RegisterHandler("Button1Click", [this](TObject* sender) { Button1Click(sender); });
    LoadLayout(":/sailboat/layouts/Form2.json");
    Button1 = RequireControl<TButton>("Button1");
    Edit1 = RequireControl<TEdit>("Edit1");
    Label1 = RequireControl<TLabel>("Label1");
    PaintBox1 = RequireControl<TPaintBox>("PaintBox1");
    PaintBox1->SetAccessibleText(PaintAreaName, BlankPaintArea);
}

void TForm2::Button1Click(TObject*)
{
    // R is the plot's scale in pixels per curve unit: 400 spans the paint box.
    const double plotScale = ParseReal(Edit1->Text(), FormatSettings);
    TCurveSamples samples;
    const int n = SampleCurve(samples);
    PlotCurve(samples, n, PaintBox1->Canvas(), PaintBox1->Height(), plotScale);
    PaintBox1->SetAccessibleText(PaintAreaName,
                                 DescribeCurve(samples, n, PaintBox1->Width(), PaintBox1->Height(), plotScale));
}
