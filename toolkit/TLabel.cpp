#include "TLabel.h"

#include "ColorConversion.h"
#include "TForm.h"

#include <QLabel>

TLabel::TLabel(TForm* parent, std::string name)
    : TControl(parent, new QLabel(parent->Widget()), std::move(name)), FLabel(static_cast<QLabel*>(Widget()))
{
    FLabel->setObjectName(QString::fromStdString(Name()));
    FLabel->setFocusPolicy(Qt::NoFocus);
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::string TLabel::Caption() const { return FLabel->text().toStdString(); }

void TLabel::SetCaption(const std::string& caption)
{
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->setText(QString::fromStdString(caption));
}

void TLabel::SetColor(TColor color)
{
    TControl::SetColor(color);
    QPalette palette = FLabel->palette();
    palette.setColor(QPalette::Window, ToQColor(ResolvedColor()));
    FLabel->setPalette(palette);
    FLabel->setAutoFillBackground(color != clDefault);
}
