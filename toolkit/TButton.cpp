#include "TButton.h"

#include "TApplication.h"
#include "TForm.h"

#include <QPushButton>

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

void TButton::SetCaption(const std::string& caption) { FButton->setText(QString::fromStdString(caption)); }
