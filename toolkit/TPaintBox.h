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
    const QImage& Picture() const;

    TColor ResolveBrush(TColor color) const;
    TRaster Raster();
    // Schedules the changed pixels for the next repaint; the changes of one
    // event handler reach the window system as one update.
    void Invalidate(const TPixelRect& rect);
    // Called once every pixel holds an opaque colour; the paint box then
    // covers what lies behind it.
    void MarkOpaque();

private:
    void Flush();

    TPaintBoxWidget* FBox;
    TCanvas FCanvas;
    TPixelRect FDirty;
    bool FFlushPosted = false;
};
