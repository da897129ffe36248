#include "TEdit.h"

#include "ColorConversion.h"
#include "TForm.h"
#include "TWidgetPeer.h"

#include <QApplication>
#include <QLineEdit>

namespace {

QLineEdit* Own(const TEdit* control) { return static_cast<QLineEdit*>(QtWidget(control)); }

} // namespace

TEdit::TEdit(TForm* parent, std::string name)
    : TControl(parent, std::make_unique<TWidgetPeer>(new QLineEdit(QtWidget(parent))), std::move(name))
{
    Own(this)->setObjectName(QString::fromStdString(Name()));
}

std::string TEdit::Text() const { return Own(this)->text().toStdString(); }

void TEdit::SetText(const std::string& text) { Own(this)->setText(QString::fromStdString(text)); }

void TEdit::SetColor(TColor color)
{
    QLineEdit* edit = Own(this);
    TControl::SetColor(color);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, ToQColor(ResolvedColor()));
    const QColor themeText = QApplication::palette(edit).color(QPalette::Text);
    palette.setColor(QPalette::Text, ToQColor(ReadableTextColor(FromQColor(themeText), ResolvedColor())));
    edit->setPalette(palette);
}

void TEdit::SetAccessibleName(const std::string& name) { Own(this)->setAccessibleName(QString::fromStdString(name)); }

TSize TEdit::NeededSize() const { return {0, Own(this)->minimumSizeHint().height()}; }
