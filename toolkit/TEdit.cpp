/*
 * Wraps a QLineEdit as a form control, converting its text between UTF-8 and QString and choosing
 * a text colour to suit the box's background.
 */
#include "TEdit.h"

#include "ColorConversion.h"
#include "TForm.h"

#include <QApplication>
#include <QLineEdit>

TEdit::TEdit(TForm* parent, std::string name)
    : TControl(parent, new QLineEdit(parent->Widget()), std::move(name)), FEdit(static_cast<QLineEdit*>(Widget()))
{
    FEdit->setObjectName(QString::fromStdString(Name()));
}

std::string TEdit::Text() const { return FEdit->text().toStdString(); }

void TEdit::SetText(const std::string& text) { FEdit->setText(QString::fromStdString(text)); }

void TEdit::SetColor(TColor color)
{
    TControl::SetColor(color);
    QPalette palette = FEdit->palette();
    palette.setColor(QPalette::Base, ToQColor(ResolvedColor()));
    // Taken from the application's palette, since the box's own may hold the colour an earlier
    // call chose.
    const QColor themeText = QApplication::palette(FEdit).color(QPalette::Text);
    palette.setColor(QPalette::Text, ToQColor(ReadableTextColor(FromQColor(themeText), ResolvedColor())));
    FEdit->setPalette(palette);
}

void TEdit::SetAccessibleName(const std::string& name) { FEdit->setAccessibleName(QString::fromStdString(name)); }

// Refit takes the larger of needed and laid-out width, so 0 keeps the laid-out one.
TSize TEdit::NeededSize() const { return {0, FEdit->minimumSizeHint().height()}; }
