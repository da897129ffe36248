#pragma once

#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TPaintBox.h"

// The curve window: plots x = sin 3t, y = cos t with R pixels per unit.
class TForm2 : public TForm {
public:
    TForm2();

    TButton* Button1 = nullptr;
    TEdit* Edit1 = nullptr;
    TLabel* Label1 = nullptr;
    TPaintBox* PaintBox1 = nullptr;

    void Button1Click(TObject* Sender);
};

extern TForm2* Form2;
