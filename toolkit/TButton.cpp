#include "TButton.h"

#include "TApplication.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

TButton::TButton(TForm* parent, std::string name)
    : TControl(parent, new QPushButton(parent->Widget()), std::move(name)), FButton(static_cast<QPushButton*>(Widget()))
{
    FButton->setObjectName(QString::fromStdString(Name()));
    // No button of these windows is a default button that Enter would press.
    FButton->setAutoDefault(false);
    FButton->setDefault(false);
    QObject::connect(FButton, &QPushButton::clicked, FButton, [this] {
        if (OnClick)
            Application->Dispatch([this] { OnClick(this); });
    });
}

std::string TButton::Caption() const { return FButton->text().toStdString(); }

void TButton::SetCaption(const std::string& caption)
{
    FButton->setText(QString::fromStdString(caption));
    Refit();
}

TSize TButton::NeededSize() const
{
    // The caption with the style's own padding and frame around it.
    QStyleOptionButton option;
    option.initFrom(FButton);
    option.text = FButton->text();
    const QSize text = FButton->fontMetrics().size(Qt::TextShowMnemonic, FButton->text());
    const QSize size = FButton->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, FButton);
    return {size.width(), size.height()};
}
