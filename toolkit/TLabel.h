#pragma once

#include "TControl.h"

class QLabel;

// Static text that paints its own background in its colour.
class TLabel : public TControl {
public:
    TLabel(TForm* parent, std::string name);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetColor(TColor color) override;

protected:
    TSize NeededSize() const override;

private:
    QLabel* FLabel;
};
