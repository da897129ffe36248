#include "TButton.h"

#include "TApplication.h"
#include "TWidgetPeer.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

QPushButton* Own(const TButton* control) { return static_cast<QPushButton*>(QtWidget(control)); }

// Enter on the button with the focus presses it, as Windows does and as the
// page does; no button is the window's default, so Enter in an edit box
// still presses nothing. A key held down presses it once: its repeats
// press nothing.
class TEnterPresses : public QObject {
public:
    explicit TEnterPresses(QPushButton& button) : QObject(&button), FButton(button)
    {
        button.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!key->isAutoRepeat())
            FButton.click();
        return true;
    }

private:
    QPushButton& FButton;
};

} // namespace

TButton::TButton(TForm* parent, std::string name)
    : TControl(parent, std::make_unique<TWidgetPeer>(new QPushButton(QtWidget(parent))), std::move(name))
{
    QPushButton* button = Own(this);
    button->setObjectName(QString::fromStdString(Name()));
    // No button of these windows is a default button that Enter would press.
    button->setAutoDefault(false);
    button->setDefault(false);
    new TEnterPresses(*button);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (OnClick)
            Application->Dispatch([this] { OnClick(this); });
    });
}

std::string TButton::Caption() const { return FCaption; }

void TButton::SetCaption(const std::string& caption)
{
    FCaption = caption;
    Own(this)->setText(QString::fromStdString(caption));
    Refit();
}

TSize TButton::NeededSize() const
{
    QPushButton* button = Own(this);
    // The caption with the style's own padding and frame around it.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    const QSize size = button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button);
    return {size.width(), size.height()};
}
