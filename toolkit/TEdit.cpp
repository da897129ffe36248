#include "TEdit.h"

#include "ColorConversion.h"
#include "TForm.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// Tabbing into a line edit selects its text while Qt hands it the focus, and
// Qt reports that selection and the caret before it reports the focus: a
// screen reader then hears text events of a box that is not yet focused and
// drops them, and the focus with them. Reporting the focus first, as the
// focus-in event arrives, gives it the order it expects; Qt's own focus
// report follows for the box that already has it.
class TFocusFirst : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && QAccessible::isActive()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
                QAccessibleEvent focus(watched, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

TEdit::TEdit(TForm* parent, std::string name)
    : TControl(parent, new QLineEdit(parent->Widget()), std::move(name)), FEdit(static_cast<QLineEdit*>(Widget()))
{
    FEdit->setObjectName(QString::fromStdString(Name()));
    FEdit->installEventFilter(new TFocusFirst(FEdit));
}

std::string TEdit::Text() const { return FEdit->text().toStdString(); }

void TEdit::SetText(const std::string& text) { FEdit->setText(QString::fromStdString(text)); }

void TEdit::SetColor(TColor color)
{
    TControl::SetColor(color);
    QPalette palette = FEdit->palette();
    palette.setColor(QPalette::Base, ToQColor(ResolvedColor()));
    palette.setColor(QPalette::Text,
                     ToQColor(ReadableTextColor(FromQColor(palette.color(QPalette::Text)), ResolvedColor())));
    FEdit->setPalette(palette);
}

void TEdit::SetAccessibleName(const std::string& name) { FEdit->setAccessibleName(QString::fromStdString(name)); }

TSize TEdit::NeededSize() const { return {0, FEdit->minimumSizeHint().height()}; }
