#pragma once

#include "Colors.h"
#include "TButton.h"
#include "TControl.h"
#include "TEdit.h"
#include "TForm.h"

#include <QImage>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>

class TApplication;

// The program's start-up after the application object: icon, Form1, Form2.
void StartUp(TApplication& application);

// What the error dialog showed when it was answered.
struct TDialogSeen {
    bool Seen = false;
    QString Title;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    bool OkIsDefault = false;
    Qt::TextFormat Format = Qt::AutoText;
    // Where the dialog lay, on which screen area, and what its text view held
    // and could show by scrolling down alone.
    QRect Geometry;
    QRect Screen;
    QString ShownText;
    bool WrapsWithinItsWidth = false;
    // Whether the text view showed a scroll bar, and whether its laid-out
    // text fitted its height.
    bool ScrollBarShown = false;
    bool WholeTextInView = false;
};

// Answers the next modal message box with the given button, from inside the
// dialog's own event loop, and records what it showed. Stops looking when it
// goes out of scope, so a dialog that never came cannot be answered later.
class TDialogAnswer {
public:
    // The probe, where given, runs on the open dialog before it is answered.
    explicit TDialogAnswer(QMessageBox::StandardButton answer, std::function<void(QMessageBox&)> probe = {});
    ~TDialogAnswer();

    const TDialogSeen& Seen() const { return FSeen; }

private:
    QTimer FTimer;
    TDialogSeen FSeen;
};

QImage Snapshot(const TControl& control);
QImage Snapshot(const TForm& form);
QRgb ToRgb(TColor color);
std::string Describe(QRgb pixel);

// Types into the edit box as a user would: select all, then type.
void TypeInto(TEdit& edit, const QString& text);
void ClickOn(TButton& button);
