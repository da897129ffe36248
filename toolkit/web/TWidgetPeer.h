#pragma once

#include "TDom.h"

#include <cstdint>
#include <string>
#include <vector>

// A control's or a form's element on the page. The peer removes its element
// when it goes; a paint box's peer also holds the picture's pixels.
class TWidgetPeer {
public:
    TWidgetPeer(TDom::TKind kind, int parent) : Id(TDom::Create(kind, parent)) {}
    ~TWidgetPeer() { TDom::Remove(Id); }
    TWidgetPeer(const TWidgetPeer&) = delete;
    TWidgetPeer& operator=(const TWidgetPeer&) = delete;

    const int Id;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
    // A form's title, and the control its keyboard focus starts at.
    std::string Text;
    int FirstFocus = 0;
    // A paint box's picture, as the raster draws it.
    std::vector<std::uint32_t> Pixels;
};

class TControl;

// The control whose element the page knows by id, or nullptr.
TControl* ControlOfElement(int id);

// Hands every paint box's changed pixels to the page: after each event, so
// that the changes of one handler reach the screen as one update.
void FlushPaintBoxes();
