#include "Unit2.h"

#include "Curve.h"
#include "FormatSettings.h"
#include "ParseReal.h"

#include <stdexcept>

TForm2* Form2 = nullptr;

namespace {

template <class T> T* Require(T* control, const char* name)
{
    if (control == nullptr)
        throw std::logic_error(std::string("Form2 layout lacks ") + name);
    return control;
}

} // namespace

TForm2::TForm2()
{
    RegisterHandler("Button1Click", [this](TObject* sender) { Button1Click(sender); });
    LoadLayout(":/sailboat/layouts/Form2.json");
    Button1 = Require(FindControl<TButton>("Button1"), "Button1");
    Edit1 = Require(FindControl<TEdit>("Edit1"), "Edit1");
    Label1 = Require(FindControl<TLabel>("Label1"), "Label1");
    PaintBox1 = Require(FindControl<TPaintBox>("PaintBox1"), "PaintBox1");
}

void TForm2::Button1Click(TObject*)
{
    // R is the plot's scale in pixels per curve unit: 400 spans the paint box.
    const double plotScale = ParseReal(Edit1->Text(), FormatSettings);
    TCurveSamples samples;
    const int n = SampleCurve(samples);
    PlotCurve(samples, n, PaintBox1->Canvas(), PaintBox1->Height(), plotScale);
}
