#include "TEdit.h"

#include "ColorConversion.h"
#include "TForm.h"
#include "TWidgetPeer.h"

#include <QApplication>
#include <QLineEdit>

#include <memory>

namespace {

QLineEdit* Own(const TEdit* control) { return static_cast<QLineEdit*>(QtWidget(control)); }

} // namespace

namespace {

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// A pasted text as a one-line box takes it, by the rule the page follows
// too: the line breaks at its ends go, as a cell copied from a spreadsheet
// brings one along, and each inner one, CRLF or a lone CR or LF, is a
// blank, so that 3, a line break and 0 stay as invalid as "3 0".
QString PastedLine(QString text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsLineBreak(text[first]))
        ++first;
    while (last > first && IsLineBreak(text[last - 1]))
        --last;
    text = text.mid(first, last - first);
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
    // A pasted or dropped text with line breaks is taken by the paste rule,
    // so that the same paste gives the same text on every platform: what
    // the edit put in is what it changed between the texts before and
    // after it.
    auto before = std::make_shared<QString>();
    QObject::connect(edit, &QLineEdit::textChanged, edit, [before](const QString& text) { *before = text; });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, before](const QString& text) {
        if (!text.contains(u'\n') && !text.contains(u'\r'))
            return;
        const QString& old = *before;
        qsizetype prefix = 0;
        while (prefix < old.size() && prefix < text.size() && old[prefix] == text[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < old.size() - prefix && suffix < text.size() - prefix &&
               old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;
        const QString inserted = PastedLine(text.mid(prefix, text.size() - prefix - suffix));
        edit->setText(text.left(prefix) + inserted + text.right(suffix));
        edit->setCursorPosition(static_cast<int>(prefix + inserted.size()));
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
