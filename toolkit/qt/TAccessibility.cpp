#include "TAccessibility.h"

#include "TAnnouncementWidget.h"
#include "TFormWidget.h"
#include "TLabelWidget.h"
#include "TPaintBoxWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextEdit>
#include <QPointer>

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
    if (auto* announcement = dynamic_cast<TAnnouncementWidget*>(object))
        return new QAccessibleWidget(announcement, QAccessible::Notification);
    if (auto* label = dynamic_cast<TLabelWidget*>(object))
        return new TLabelAccessible(label);
    // A screen reader speaks an alert's labels when it opens, not its images:
    // the message box's icon, which tells the kind of message, is reported as
    // the word it stands for.
    if (auto* label = qobject_cast<QLabel*>(object);
        label != nullptr && !label->pixmap().isNull() && qobject_cast<QMessageBox*>(label->parentWidget()) != nullptr)
        return new QAccessibleWidget(label, QAccessible::StaticText);
    // Nor its text boxes: the read-only view that shows the error message in
    // the label's place is reported as that label.
    if (auto* view = qobject_cast<QTextEdit*>(object);
        view != nullptr && view->objectName() == QLatin1String(TAccessibility::MessageViewName))
        return new QAccessibleWidget(view, QAccessible::StaticText);
    return nullptr;
}

// Qt reports a widget's focus only after the widget has handled its
// focus-in event, and a line edit tabbed into selects its text there: the
// selection and the caret are reported for a box that, to a screen reader,
// does not have the focus yet. The reader then moves its focus silently with
// the caret, and when the focus report comes the box already has it, so the
// user hears nothing but the Tab key. Here the focus is reported first, as
// soon as any event of the focused widget comes before it, and Qt's own late
// report of that focus is then left out, since a second report would make the
// reader take the first for a stale duplicate.
QPointer<QObject> ReportedFocus;
QPointer<QObject> ReportedEarly;

void Forward(QAccessibleEvent* event);

void Deliver(QAccessibleEvent* event)
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(Forward);
}

void Forward(QAccessibleEvent* event)
{
    QObject* object = event->object();
    if (event->type() == QAccessible::Focus) {
        const bool late = object != nullptr && object == ReportedEarly;
        ReportedEarly = nullptr;
        if (late)
            return;
        ReportedFocus = object;
    } else if (object != nullptr && object == QApplication::focusWidget() && object != ReportedFocus) {
        QAccessibleEvent focus(object, QAccessible::Focus);
        Deliver(&focus);
        ReportedFocus = object;
        ReportedEarly = object;
    }
    Deliver(event);
}

} // namespace

void TAccessibility::Install()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(Factory);
        QAccessible::installUpdateHandler(Forward);
        installed = true;
    }
}
