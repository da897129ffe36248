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
    void Invalidate(const TPixelRect& rect);

private:
    TPaintBoxWidget* FBox;
    TCanvas FCanvas;
};
