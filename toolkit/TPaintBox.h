#pragma once

#include "Raster.h"
#include "TCanvas.h"
#include "TControl.h"

#include <memory>

class QImage;
class TPaintBoxWidget;

// A drawing area that keeps its picture: the canvas draws into an image and
// the widget copies the damaged part of it back whenever it is repainted.
// Until something is drawn it is transparent and shows the form behind it.
class TPaintBox : public TControl {
public:
    TPaintBox(TForm* parent, std::string name);
    ~TPaintBox() override;

    TCanvas& Canvas() { return FCanvas; }
    // The picture as drawn so far.
    const QImage& Picture();

    TColor ResolveBrush(TColor color) const;
    // The raster over the picture, made at the first drawing.
    TRaster& Raster();
    // Clears the whole picture to inside within a pen-coloured frame. The
    // clear is carried out, where nothing else has been drawn since, before
    // the picture is next shown or read.
    void BeginClear(std::uint32_t inside, std::uint32_t frame);
    // Carries out a pending clear.
    void Resolve();
    // Schedules the changed pixels for the next repaint; the changes of one
    // event handler reach the window system as one update.
    void Invalidate(const TPixelRect& rect);

private:
    void AttachPicture();
    void ScheduleFlush();
    void Flush();

    TPaintBoxWidget* FBox;
    TCanvas FCanvas;
    TRaster FRaster;
    TPixelRect FDirty;
    bool FFlushPosted = false;
};
