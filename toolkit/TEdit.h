#pragma once

#include "TControl.h"

// A single-line edit box; its text is read as UTF-8.
class TEdit : public TControl {
public:
    TEdit(TForm* parent, std::string name);

    std::string Text() const;
    void SetText(const std::string& text);
    void SetColor(TColor color) override;
    // What assistive technology announces for the box.
    void SetAccessibleName(const std::string& name);

protected:
    // As high as the text needs; typed text scrolls sideways, so any width does.
    TSize NeededSize() const override;
};
