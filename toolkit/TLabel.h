#pragma once

#include "TControl.h"

#include <vector>

// Static text that paints its own background in its colour.
class TLabel : public TControl {
public:
    TLabel(TForm* parent, std::string name);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetColor(TColor color) override;
    // The controls this label names, for assistive technology. A label of
    // one control is also its buddy.
    void SetLabelled(const std::vector<TControl*>& controls);

protected:
    TSize NeededSize() const override;

private:
    std::string FCaption;
};
