#pragma once

#include "TApplication.h"
#include "TControl.h"
#include "TForm.h"

#include <QCloseEvent>
#include <QEvent>
#include <QWidget>

// The window of a form. Closing the main form's window ends the program.
class TFormWidget : public QWidget {
public:
    explicit TFormWidget(TForm& form) : FForm(form) {}

protected:
    // Qt changes the children's fonts before the form's, so every control
    // can measure its text at the new font here.
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            FForm.FitControls();
        // A new theme or new system colours reach the form as a new
        // palette; its controls' caption colours and text follow.
        if (event->type() == QEvent::PaletteChange)
            FForm.RefreshColors();
        QWidget::changeEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        if (Application != nullptr && Application->MainForm() == &FForm)
            Application->Terminate();
    }

private:
    TForm& FForm;
};
