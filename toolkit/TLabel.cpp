#include "TLabel.h"

#include "ColorConversion.h"
#include "TForm.h"

#include "TLabelWidget.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>

TLabel::TLabel(TForm* parent, std::string name)
    : TControl(parent, new TLabelWidget(parent->Widget()), std::move(name)), FLabel(static_cast<TLabelWidget*>(Widget()))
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
    Refit();
}

TSize TLabel::NeededSize() const
{
    // The caption's ink can reach past its advance by a pixel or two (italic
    // or overhanging glyphs), so its bounding rectangle decides; one pixel
    // more keeps the ink off the label's edges.
    const QFontMetrics metrics = FLabel->fontMetrics();
    const QRect ink = metrics.boundingRect(FLabel->text());
    const int width = std::max(metrics.horizontalAdvance(FLabel->text()), ink.right() + 1) + 2 * FLabel->margin() + 1;
    return {width, metrics.height() + 2 * FLabel->margin() + 2};
}

void TLabel::SetColor(TColor color)
{
    TControl::SetColor(color);
    QPalette palette = FLabel->palette();
    palette.setColor(QPalette::Window, ToQColor(ResolvedColor()));
    // The background is a caption colour, the text the theme's: the text
    // gives way where the two would not read. The theme's text is taken from
    // the application, since the label's own palette holds what was chosen
    // last time.
    const QColor themeText = QApplication::palette(FLabel).color(QPalette::WindowText);
    palette.setColor(QPalette::WindowText, ToQColor(ReadableTextColor(FromQColor(themeText), ResolvedColor())));
    FLabel->setPalette(palette);
    FLabel->setAutoFillBackground(color != clDefault);
}

void TLabel::SetLabelled(const std::vector<TControl*>& controls)
{
    FLabel->Targets.clear();
    for (const TControl* control : controls)
        FLabel->Targets.push_back(control->Widget());
    // A box with a label of its own is spoken by that label's caption alone,
    // not by its own name. Where one caption labels several boxes, each box
    // keeps its own name, which tells them apart, and the label still names
    // all of them as what it labels.
    FLabel->setBuddy(FLabel->Targets.size() == 1 ? FLabel->Targets.front() : nullptr);
}
