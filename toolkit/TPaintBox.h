#pragma once

#include "Raster.h"
#include "TCanvas.h"
#include "TControl.h"

#include <memory>
#include <string>

class QImage;
class TAnnouncementWidget;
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
    // What assistive technology reads for the paint box: a name that stays
    // and a description of the picture as it is now. While the paint box is
    // on the screen, the description is also announced.
    void SetAccessibleText(const std::string& name, const std::string& description);
    // Tells that every pixel of the picture is now opaque.
    void CoverBackground();
    // Schedules the changed pixels for the next repaint; the changes of one
    // event handler reach the window system as one update.
    void Invalidate(const TPixelRect& rect);

private:
    void ScheduleFlush();
    void Flush();

    TPaintBoxWidget* FBox;
    TAnnouncementWidget* FAnnouncement;
    TCanvas FCanvas;
    TRaster FRaster;
    TPixelRect FDirty;
    bool FFlushPosted = false;
};
