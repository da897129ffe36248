#include "TLabel.h"

#include "ColorConversion.h"
#include "TForm.h"
#include "TWidgetPeer.h"

#include "TLabelWidget.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>

namespace {

TLabelWidget* Own(const TLabel* control) { return static_cast<TLabelWidget*>(QtWidget(control)); }

} // namespace

TLabel::TLabel(TForm* parent, std::string name)
    : TControl(parent, std::make_unique<TWidgetPeer>(new TLabelWidget(QtWidget(parent))), std::move(name))
{
    TLabelWidget* label = Own(this);
    label->setObjectName(QString::fromStdString(Name()));
    label->setFocusPolicy(Qt::NoFocus);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::string TLabel::Caption() const { return FCaption; }

void TLabel::SetCaption(const std::string& caption)
{
    FCaption = caption;
    TLabelWidget* label = Own(this);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromStdString(caption));
    Refit();
}

TSize TLabel::NeededSize() const
{
    TLabelWidget* label = Own(this);
    // The caption's ink can reach past its advance by a pixel or two (italic
    // or overhanging glyphs), so its bounding rectangle decides; one pixel
    // more keeps the ink off the label's edges.
    const QFontMetrics metrics = label->fontMetrics();
    const QRect ink = metrics.boundingRect(label->text());
    const int width = std::max(metrics.horizontalAdvance(label->text()), ink.right() + 1) + 2 * label->margin() + 1;
    return {width, metrics.height() + 2 * label->margin() + 2};
}

void TLabel::SetColor(TColor color)
{
    TLabelWidget* label = Own(this);
    TControl::SetColor(color);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ToQColor(ResolvedColor()));
    // The background is a caption colour, the text the theme's: the text
    // gives way where the two would not read. The theme's text is taken from
    // the application, since the label's own palette holds what was chosen
    // last time.
    const QColor themeText = QApplication::palette(label).color(QPalette::WindowText);
    palette.setColor(QPalette::WindowText, ToQColor(ReadableTextColorOn(FromQColor(themeText))));
    label->setPalette(palette);
    label->setAutoFillBackground(color != clDefault);
}

void TLabel::SetLabelled(const std::vector<TControl*>& controls)
{
    TLabelWidget* label = Own(this);
    label->Targets.clear();
    for (const TControl* control : controls)
        label->Targets.push_back(QtWidget(control));
    // A box with a label of its own is spoken by that label's caption alone,
    // not by its own name. Where one caption labels several boxes, each box
    // keeps its own name, which tells them apart, and the label still names
    // all of them as what it labels.
    label->setBuddy(label->Targets.size() == 1 ? label->Targets.front() : nullptr);
}
