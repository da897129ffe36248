#include "TPaintBox.h"

#include "TForm.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

class TPaintBoxWidget : public QWidget {
public:
    explicit TPaintBoxWidget(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_NoSystemBackground, false);
    }

    QImage Picture;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QRect dirty = event->rect();
        painter.drawImage(dirty, Picture, dirty);
    }

    void resizeEvent(QResizeEvent*) override
    {
        if (Picture.size() == size())
            return;
        QImage resized(size(), QImage::Format_ARGB32_Premultiplied);
        resized.fill(Qt::transparent);
        if (!Picture.isNull()) {
            QPainter painter(&resized);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, Picture);
        }
        Picture = resized;
    }
};

TPaintBox::TPaintBox(TForm* parent, std::string name)
    : TControl(parent, new TPaintBoxWidget(parent->Widget()), std::move(name)),
      FBox(static_cast<TPaintBoxWidget*>(Widget())), FCanvas(*this)
{
    FBox->setObjectName(QString::fromStdString(Name()));
}

TPaintBox::~TPaintBox() = default;

const QImage& TPaintBox::Picture() const { return FBox->Picture; }

TColor TPaintBox::ResolveBrush(TColor color) const
{
    // A brush in the default colour takes the paint box's colour, which
    // follows the form's: the clearing colour is exactly the form's background.
    if (color == clDefault)
        return ResolvedColor();
    return SystemColorToRGB(color, Parent()->ResolvedColor());
}

TRaster TPaintBox::Raster()
{
    QImage& picture = FBox->Picture;
    if (picture.size() != FBox->size()) {
        picture = QImage(FBox->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
    }
    return TRaster(reinterpret_cast<std::uint32_t*>(picture.bits()), picture.width(), picture.height(),
                   static_cast<int>(picture.bytesPerLine() / 4));
}

void TPaintBox::Invalidate(const TPixelRect& rect)
{
    if (!rect.IsEmpty())
        FBox->update(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top);
}
