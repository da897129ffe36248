#include "TAccessibility.h"

#include "TLabelWidget.h"
#include "TPaintBoxWidget.h"
#include "TFormWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

// A label that labels several controls: Qt's own label interface knows only
// its one buddy.
class TLabelAccessible : public QAccessibleWidget {
public:
    explicit TLabelAccessible(TLabelWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> result = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled)
            for (QWidget* target : static_cast<TLabelWidget*>(widget())->Targets)
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target))
                    result.append({iface, QAccessible::Labelled});
        return result;
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* form = dynamic_cast<TFormWidget*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* box = dynamic_cast<TPaintBoxWidget*>(object))
        return new QAccessibleWidget(box, QAccessible::Graphic);
    if (auto* label = dynamic_cast<TLabelWidget*>(object))
        return new TLabelAccessible(label);
    // A screen reader speaks an alert's labels when it opens, not its text
    // boxes: the read-only view that shows the error message in the label's
    // place is reported as that label.
    if (auto* view = qobject_cast<QPlainTextEdit*>(object);
        view != nullptr && view->objectName() == QLatin1String(TAccessibility::MessageViewName))
        return new QAccessibleWidget(view, QAccessible::StaticText);
    return nullptr;
}

} // namespace

void TAccessibility::Install()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(Factory);
        installed = true;
    }
}
