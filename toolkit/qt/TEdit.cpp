#include "TEdit.h"

#include "ColorConversion.h"
#include "TForm.h"
#include "TWidgetPeer.h"

#include <QApplication>
#include <QLineEdit>

namespace {

QLineEdit* Own(const TEdit* control) { return static_cast<QLineEdit*>(QtWidget(control)); }

} // namespace

namespace {

// A line break, CRLF or a lone CR or LF, as one blank.
QString FoldLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

TEdit::TEdit(TForm* parent, std::string name)
    : TControl(parent, std::make_unique<TWidgetPeer>(new QLineEdit(QtWidget(parent))), std::move(name))
{
    QLineEdit* edit = Own(this);
    edit->setObjectName(QString::fromStdString(Name()));
    // A one-line box takes a pasted or dropped line break for a blank, as a
    // browser's text box does, so that the same paste gives the same text
    // on every platform.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (!text.contains(u'\n') && !text.contains(u'\r'))
            return;
        const QString before = FoldLineBreaks(text.left(edit->cursorPosition()));
        edit->setText(before + FoldLineBreaks(text.mid(edit->cursorPosition())));
        edit->setCursorPosition(static_cast<int>(before.size()));
    });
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
    palette.setColor(QPalette::Text, ToQColor(ReadableTextColorOn(FromQColor(themeText))));
    edit->setPalette(palette);
}

void TEdit::SetAccessibleName(const std::string& name) { Own(this)->setAccessibleName(QString::fromStdString(name)); }

TSize TEdit::NeededSize() const { return {0, Own(this)->minimumSizeHint().height()}; }
