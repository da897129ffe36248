#pragma once

#include "TControl.h"

// A push button. Its click runs OnClick through the application, which turns
// a failure leaving the handler into the error dialog.
class TButton : public TControl {
public:
    TButton(TForm* parent, std::string name);

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    TNotifyEvent OnClick;

protected:
    TSize NeededSize() const override;

private:
    std::string FCaption;
};
