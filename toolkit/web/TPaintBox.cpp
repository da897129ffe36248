#include "TPaintBox.h"

#include "TForm.h"
#include "TWidgetPeer.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<TPaintBox*> Pending;

} // namespace

void FlushPaintBoxes()
{
    // A flush draws nothing new, so the list does not change under it.
    for (TPaintBox* box : Pending)
        box->Flush();
    Pending.clear();
}

TPaintBox::TPaintBox(TForm* parent, std::string name)
    : TControl(parent, std::make_unique<TWidgetPeer>(TDom::TKind::PaintBox, parent->Peer().Id), std::move(name)),
      FCanvas(*this)
{
}

TPaintBox::~TPaintBox() { Pending.erase(std::remove(Pending.begin(), Pending.end(), this), Pending.end()); }

// The canvas takes bytes in the order red, green, blue, alpha: a word of
// WebAssembly's memory, which is little-endian, holds them as 0xAABBGGRR.
std::uint32_t TPaintBox::Pixel(TColor color)
{
    return 0xFF000000u | (std::uint32_t{Blue(color)} << 16) | (std::uint32_t{Green(color)} << 8) | Red(color);
}

TRaster& TPaintBox::Raster()
{
    TWidgetPeer& peer = Peer();
    const std::size_t size = static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height());
    // Transparent until drawn, like the canvas element itself.
    if (peer.Pixels.size() != size)
        peer.Pixels.assign(size, 0);
    FRaster.Attach(peer.Pixels.data(), Width(), Height(), Width());
    return FRaster;
}

void TPaintBox::SetAccessibleText(const std::string& name, const std::string& description)
{
    // Once the form is on the page, every new description is read out, even
    // one that stays the same after a command that drew the same picture.
    TDom::Describe(Peer().Id, name, description, Parent()->Visible());
}

// The canvas element keeps whatever is put into it: nothing behind it needs
// to be told.
void TPaintBox::CoverBackground() {}

void TPaintBox::ScheduleFlush()
{
    if (!FFlushPosted) {
        FFlushPosted = true;
        Pending.push_back(this);
    }
}

void TPaintBox::Flush()
{
    FFlushPosted = false;
    if (!FDirty.IsEmpty() && !Peer().Pixels.empty())
        TDom::PutPixels(Peer().Id, Peer().Pixels.data(), Width(), FDirty.Left, FDirty.Top, FDirty.Right - FDirty.Left,
                        FDirty.Bottom - FDirty.Top);
    FDirty = {};
}
