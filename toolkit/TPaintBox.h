#pragma once

#include "Raster.h"
#include "TCanvas.h"
#include "TControl.h"

#include <memory>
#include <string>

// A drawing area that keeps its picture: the canvas draws into a raster that
// the widget set shows, copying the changed part of it after each event.
// Until something is drawn it is transparent and shows the form behind it.
class TPaintBox : public TControl {
public:
    TPaintBox(TForm* parent, std::string name);
    ~TPaintBox() override;

    TCanvas& Canvas() { return FCanvas; }
    TColor ResolveBrush(TColor color) const;
    // The raster's pixel for an opaque colour, its bytes in the order the
    // widget set's picture keeps them, so that the picture is handed over
    // without a conversion.
    static std::uint32_t Pixel(TColor color);
    // The raster over the picture, made at the first drawing.
    TRaster& Raster();
    // What assistive technology reads for the paint box: a name that stays
    // and a description of the picture as it is now. While the paint box is
    // on the screen, the description is also announced.
    void SetAccessibleText(const std::string& name, const std::string& description);
    // Tells that every pixel of the picture is now opaque.
    void CoverBackground();
    // Schedules the changed pixels for the next repaint; the changes of one
    // event handler reach the window system as one update.
    void Invalidate(const TPixelRect& rect);
    // Hands the changed pixels to the window system now.
    void Flush();

private:
    void ScheduleFlush();

    TCanvas FCanvas;
    TRaster FRaster;
    TPixelRect FDirty;
    bool FFlushPosted = false;
};
