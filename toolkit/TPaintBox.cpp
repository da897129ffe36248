#include "TPaintBox.h"

#include "TForm.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

class TPaintBoxWidget : public QWidget {
public:
    TPaintBoxWidget(QWidget* parent, TPaintBox& owner) : QWidget(parent), FOwner(owner)
    {
        setFocusPolicy(Qt::NoFocus);
    }

    QImage Picture;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (Picture.isNull())
            return;
        // Plain source-over: once cleared the picture is opaque, so the result
        // is the same, and Qt copies in source mode on a thread pool, which
        // costs a full repaint more than blending it here.
        QPainter painter(this);
        const QRect dirty = event->rect();
        painter.drawImage(dirty, Picture, dirty);
    }

    // The picture is made at the first drawing: until then the paint box has
    // nothing of its own to show.
    void resizeEvent(QResizeEvent*) override
    {
        if (Picture.isNull() || Picture.size() == size())
            return;
        QImage resized(size(), QImage::Format_ARGB32_Premultiplied);
        resized.fill(Qt::transparent);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        QPainter painter(&resized);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, Picture);
        painter.end();
        Picture = resized;
    }

private:
    TPaintBox& FOwner;
};

TPaintBox::TPaintBox(TForm* parent, std::string name)
    : TControl(parent, new TPaintBoxWidget(parent->Widget(), *this), std::move(name)),
      FBox(static_cast<TPaintBoxWidget*>(Widget())), FCanvas(*this)
{
    FBox->setObjectName(QString::fromStdString(Name()));
}

TPaintBox::~TPaintBox() = default;

const QImage& TPaintBox::Picture() { return FBox->Picture; }

TColor TPaintBox::ResolveBrush(TColor color) const
{
    // A brush in the default colour takes the paint box's colour, which
    // follows the form's: the clearing colour is exactly the form's background.
    if (color == clDefault)
        return ResolvedColor();
    return SystemColorToRGB(color, Parent()->ResolvedColor());
}

TRaster& TPaintBox::Raster()
{
    QImage& picture = FBox->Picture;
    if (picture.size() != FBox->size()) {
        picture = QImage(FBox->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        FBox->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    // bits() gives the picture a buffer of its own should it share one.
    FRaster.Attach(reinterpret_cast<std::uint32_t*>(picture.bits()), picture.width(), picture.height(),
                   static_cast<int>(picture.bytesPerLine() / 4));
    return FRaster;
}

void TPaintBox::CoverBackground()
{
    // Every pixel holds an opaque colour: the paint box covers what lies
    // behind it from now on.
    FBox->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TPaintBox::Invalidate(const TPixelRect& rect)
{
    if (rect.IsEmpty())
        return;
    FDirty = Union(FDirty, rect);
    ScheduleFlush();
}

// One rectangle per event handler: Qt repaints a region of several
// rectangles span by span, which costs more than the whole bounding box.
void TPaintBox::ScheduleFlush()
{
    if (!FFlushPosted) {
        FFlushPosted = true;
        QMetaObject::invokeMethod(FBox, [this] { Flush(); }, Qt::QueuedConnection);
    }
}

void TPaintBox::Flush()
{
    FFlushPosted = false;
    if (!FDirty.IsEmpty())
        FBox->update(FDirty.Left, FDirty.Top, FDirty.Right - FDirty.Left, FDirty.Bottom - FDirty.Top);
    FDirty = {};
}
