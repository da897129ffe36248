#include "TWebMirror.h"

#include "TLabelWidget.h"
#include "TPaintBoxWidget.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <vector>

namespace {

using emscripten::val;

// Every mirrored control, by the number the page knows it by.
std::vector<QPointer<QWidget>> Controls;
QPointer<QMessageBox> Dialog;

// The page's side, given with the module's options; a page without it gets
// nothing.
val Page() { return val::module_property("sailboatMirror"); }

bool PageListens()
{
    const val page = Page();
    return !page.isUndefined() && !page.isNull();
}

int IdOf(const QWidget* widget)
{
    if (widget == nullptr)
        return -1;
    const auto found = std::find(Controls.begin(), Controls.end(), widget);
    return found == Controls.end() ? -1 : static_cast<int>(found - Controls.begin());
}

int Register(QWidget* widget)
{
    const int id = IdOf(widget);
    if (id >= 0)
        return id;
    Controls.emplace_back(widget);
    return static_cast<int>(Controls.size()) - 1;
}

QWidget* Control(int id)
{
    if (id < 0 || id >= static_cast<int>(Controls.size()))
        return nullptr;
    return Controls[static_cast<std::size_t>(id)];
}

// The window's own widgets of a kind. The toolkit's widget classes have no
// meta-object of their own, so Qt's findChildren would take them for their
// Qt base class and return every label, the dialog's included.
template <class Widget>
std::vector<Widget*> OwnChildren(QWidget* window)
{
    std::vector<Widget*> result;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (auto* widget = dynamic_cast<Widget*>(child); widget != nullptr && child->window() == window)
            result.push_back(widget);
    return result;
}

// The same texts the desktop gives over AT-SPI.
QString AccessibleText(QWidget* widget, QAccessible::Text kind)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface != nullptr ? iface->text(kind) : QString();
}

QString Caption(QString text) { return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))); }

void SetGeometry(val& entry, const QWidget* widget)
{
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    entry.set("x", at.x());
    entry.set("y", at.y());
    entry.set("width", widget->width());
    entry.set("height", widget->height());
    entry.set("windowWidth", widget->window()->width());
}

val Describe(QWidget* widget)
{
    val entry = val::object();
    entry.set("id", IdOf(widget));
    SetGeometry(entry, widget);
    if (auto* label = dynamic_cast<TLabelWidget*>(widget)) {
        entry.set("kind", std::string("label"));
        entry.set("text", label->text().toStdString());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        entry.set("kind", std::string("edit"));
        entry.set("name", AccessibleText(edit, QAccessible::Name).toStdString());
        entry.set("text", edit->text().toStdString());
        entry.set("readOnly", edit->isReadOnly());
        val labels = val::array();
        for (TLabelWidget* label : OwnChildren<TLabelWidget>(edit->window()))
            if (std::find(label->Targets.begin(), label->Targets.end(), edit) != label->Targets.end())
                labels.call<void>("push", IdOf(label));
        entry.set("labels", labels);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        entry.set("kind", std::string("button"));
        entry.set("name", Caption(button->text()).toStdString());
    } else {
        entry.set("kind", std::string("image"));
        entry.set("name", AccessibleText(widget, QAccessible::Name).toStdString());
        entry.set("description", AccessibleText(widget, QAccessible::Description).toStdString());
    }
    entry.set("enabled", widget->isEnabled());
    return entry;
}

void Update(QWidget* widget)
{
    if (PageListens() && IdOf(widget) >= 0)
        Page().call<void>("update", Describe(widget));
}

// A control switched on or off goes to the page as it happens.
class TChangeWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange)
            if (auto* widget = qobject_cast<QWidget*>(watched))
                Update(widget);
        return false;
    }
};

TChangeWatcher* Watcher()
{
    static auto* watcher = new TChangeWatcher;
    return watcher;
}

void Watch(QWidget* widget)
{
    widget->installEventFilter(Watcher());
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { Update(edit); });
}

// The controls a user tabs through, in Qt's tab order.
std::vector<QWidget*> TabOrder(QWidget* window)
{
    std::vector<QWidget*> order;
    for (QWidget* widget = window->nextInFocusChain(); widget != nullptr && widget != window;
         widget = widget->nextInFocusChain()) {
        const bool control = qobject_cast<QLineEdit*>(widget) != nullptr ||
                             qobject_cast<QAbstractButton*>(widget) != nullptr;
        if (control && widget->window() == window && (widget->focusPolicy() & Qt::TabFocus) != 0 &&
            widget->isVisibleTo(window) && IdOf(widget) < 0)
            order.push_back(widget);
    }
    return order;
}

void FollowFocus()
{
    static bool following = false;
    if (following)
        return;
    following = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        const int id = IdOf(now);
        if (id >= 0 && PageListens())
            Page().call<void>("focus", id);
    });
}

// What a screen reader, a keyboard or an on-screen keyboard does to an
// element of the page, done to its control.
void Focus(int id)
{
    QWidget* widget = Control(id);
    if (widget == nullptr || !widget->isVisible() || !widget->isEnabled())
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && widget->window() != modal)
        return;
    if (!widget->window()->isActiveWindow())
        widget->window()->activateWindow();
    if (QApplication::focusWidget() != widget)
        widget->setFocus(Qt::OtherFocusReason);
}

// The element holds the whole text after every change, and the caret.
void Input(int id, const std::string& text, int caret)
{
    auto* edit = qobject_cast<QLineEdit*>(Control(id));
    if (edit == nullptr || edit->isReadOnly() || !edit->isEnabled())
        return;
    const QString newText = QString::fromStdString(text);
    if (edit->text() != newText)
        edit->setText(newText);
    edit->setCursorPosition(std::clamp(caret, 0, static_cast<int>(edit->text().size())));
}

void Click(int id)
{
    auto* button = qobject_cast<QAbstractButton*>(Control(id));
    if (button == nullptr || !button->isVisible() || !button->isEnabled())
        return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && button->window() != modal)
        return;
    button->click();
}

// Ctrl+C in the dialog, as the dialog answers it: its whole text.
void CopyDialog()
{
    if (Dialog == nullptr)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(Dialog, &press);
}

int Focused() { return IdOf(QApplication::focusWidget()); }

} // namespace

EMSCRIPTEN_BINDINGS(sailboat_mirror)
{
    emscripten::function("sailboatMirrorFocus", &Focus);
    emscripten::function("sailboatMirrorInput", &Input);
    emscripten::function("sailboatMirrorClick", &Click);
    emscripten::function("sailboatMirrorCopy", &CopyDialog);
    emscripten::function("sailboatMirrorFocused", &Focused);
}

void TWebMirror::Show(QWidget* window)
{
    if (!PageListens())
        return;
    Controls.clear();
    FollowFocus();
    val entries = val::array();
    // The picture comes first, as it lies left of the controls.
    for (TPaintBoxWidget* box : OwnChildren<TPaintBoxWidget>(window)) {
        Register(box);
        entries.call<void>("push", Describe(box));
        Watch(box);
    }
    const std::vector<QWidget*> order = TabOrder(window);
    const std::vector<TLabelWidget*> labels = OwnChildren<TLabelWidget>(window);
    for (QWidget* control : order)
        Register(control);
    for (TLabelWidget* label : labels)
        Register(label);
    std::vector<TLabelWidget*> placed;
    for (QWidget* control : order) {
        for (TLabelWidget* label : labels)
            if (std::find(placed.begin(), placed.end(), label) == placed.end() &&
                std::find(label->Targets.begin(), label->Targets.end(), control) != label->Targets.end()) {
                entries.call<void>("push", Describe(label));
                placed.push_back(label);
            }
        entries.call<void>("push", Describe(control));
        Watch(control);
    }
    Page().call<void>("build", entries);
    if (const int id = Focused(); id >= 0)
        Page().call<void>("focus", id);
}

void TWebMirror::Refresh()
{
    for (const QPointer<QWidget>& control : Controls)
        if (control != nullptr)
            Update(control);
}

void TWebMirror::ShowDialog(QMessageBox* box)
{
    if (!PageListens())
        return;
    Dialog = box;
    val dialog = val::object();
    dialog.set("title", box->windowTitle().toStdString());
    dialog.set("message", box->text().toStdString());
    const QRect frame = box->frameGeometry();
    dialog.set("x", frame.x());
    dialog.set("y", frame.y());
    dialog.set("width", frame.width());
    dialog.set("height", frame.height());
    dialog.set("windowWidth", box->parentWidget() != nullptr ? box->parentWidget()->window()->width() : frame.width());
    val buttons = val::array();
    for (QAbstractButton* button : box->buttons()) {
        val entry = val::object();
        entry.set("id", Register(button));
        entry.set("name", Caption(button->text()).toStdString());
        entry.set("isDefault", button == static_cast<QAbstractButton*>(box->defaultButton()));
        entry.set("isEscape", button == box->escapeButton());
        buttons.call<void>("push", entry);
    }
    dialog.set("buttons", buttons);
    QObject::connect(box, &QDialog::finished, box, [] {
        if (PageListens())
            Page().call<void>("closeDialog", Focused());
    });
    Page().call<void>("openDialog", dialog);
}
