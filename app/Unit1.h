#pragma once

#include "Figure.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TPaintBox.h"

inline constexpr TColor HullColor = RGBToColor(181, 181, 181);
inline constexpr TColor Sail1Color = RGBToColor(0, 245, 255);
inline constexpr TColor Sail2Color = RGBToColor(0, 197, 205);

// The figure window: the boat on its paint area and the three commands.
class TForm1 : public TForm {
public:
    TForm1();

    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TPaintBox* PaintBox1 = nullptr;

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Init();
    void Draw();
};

extern TForm1* Form1;
// The boat every command works on, alive for the whole run.
extern TFigure Figure;
