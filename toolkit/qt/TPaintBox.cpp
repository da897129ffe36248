#include "TPaintBox.h"

#include "TAnnouncementWidget.h"
#include "TForm.h"
#include "TPaintBoxWidget.h"
#include "TWidgetPeer.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

TPaintBoxWidget* Own(const TPaintBox* box) { return static_cast<TPaintBoxWidget*>(QtWidget(box)); }

} // namespace

const QImage& QtPicture(const TPaintBox* box) { return Own(box)->Picture; }

TPaintBox::TPaintBox(TForm* parent, std::string name)
    : TControl(parent, std::make_unique<TWidgetPeer>(new TPaintBoxWidget(QtWidget(parent))), std::move(name)),
      FCanvas(*this)
{
    TPaintBoxWidget* box = Own(this);
    box->setObjectName(QString::fromStdString(Name()));
    new TAnnouncementWidget(box);
}

TPaintBox::~TPaintBox() = default;

// QImage's 32-bit formats keep a pixel as one word, 0xAARRGGBB.
std::uint32_t TPaintBox::Pixel(TColor color)
{
    return 0xFF000000u | (std::uint32_t{Red(color)} << 16) | (std::uint32_t{Green(color)} << 8) | Blue(color);
}

TRaster& TPaintBox::Raster()
{
    TPaintBoxWidget* box = Own(this);
    QImage& picture = box->Picture;
    if (picture.size() != box->size()) {
        picture = QImage(box->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        box->setAttribute(Qt::WA_OpaquePaintEvent, false);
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
    TPaintBoxWidget* box = Own(this);
    if (box->accessibleName() != newName)
        box->setAccessibleName(newName);
    if (box->accessibleDescription() != newDescription)
        box->setAccessibleDescription(newDescription);
    // What a window shows before it appears is read when the user gets there;
    // once it is on the screen, every new description is spoken, even one
    // that stays the same after a command that drew the same picture again.
    if (box->isVisible())
        box->findChild<TAnnouncementWidget*>()->Announce(newName, newDescription);
}

void TPaintBox::CoverBackground()
{
    // Every pixel holds an opaque colour: the paint box covers what lies
    // behind it from now on.
    Own(this)->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// One rectangle per event handler: Qt repaints a region of several
// rectangles span by span, which costs more than the whole bounding box.
void TPaintBox::ScheduleFlush()
{
    if (!FFlushPosted) {
        FFlushPosted = true;
        QMetaObject::invokeMethod(Own(this), [this] { Flush(); }, Qt::QueuedConnection);
    }
}

void TPaintBox::Flush()
{
    FFlushPosted = false;
    if (!FDirty.IsEmpty())
        Own(this)->update(FDirty.Left, FDirty.Top, FDirty.Right - FDirty.Left, FDirty.Bottom - FDirty.Top);
    FDirty = {};
}
