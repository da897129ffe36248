#include "TPaintBox.h"

#include "TAnnouncementWidget.h"
#include "TPlatformShell.h"
#include "TForm.h"
#include "TPaintBoxWidget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

TPaintBox::TPaintBox(TForm* parent, std::string name)
    : TControl(parent, new TPaintBoxWidget(parent->Widget()), std::move(name)),
      FBox(static_cast<TPaintBoxWidget*>(Widget())), FAnnouncement(new TAnnouncementWidget(FBox)), FCanvas(*this)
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

void TPaintBox::SetAccessibleText(const std::string& name, const std::string& description)
{
    const QString newName = QString::fromStdString(name);
    const QString newDescription = QString::fromStdString(description);
    if (FBox->accessibleName() != newName)
        FBox->setAccessibleName(newName);
    if (FBox->accessibleDescription() != newDescription)
        FBox->setAccessibleDescription(newDescription);
    // What a window shows before it appears is read when the user gets there;
    // once it is on the screen, every new description is spoken, even one
    // that stays the same after a command that drew the same picture again.
    if (FBox->isVisible()) {
        FAnnouncement->Announce(newName, newDescription);
        TPlatformShell::Announce(description);
    }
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
