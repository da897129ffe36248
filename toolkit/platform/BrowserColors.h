#pragma once

#include "Colors.h"

#include <emscripten.h>

// Whether the browser forces its own colours on pages, as it does under
// Windows high contrast or a forced-colours setting of its own.
inline bool BrowserForcedColors()
{
    return EM_ASM_INT({ return window.matchMedia && window.matchMedia('(forced-colors: active)').matches ? 1 : 0; }) !=
           0;
}

// The browser's value of a CSS system colour ("Canvas", "ButtonText", ...),
// red in the low byte as in every TColor.
inline TColor BrowserSystemColor(const char* keyword)
{
    return static_cast<TColor>(EM_ASM_INT(
        {
            const probe = document.createElement('span');
            probe.style.color = UTF8ToString($0);
            probe.hidden = true;
            document.body.appendChild(probe);
            const parts = (getComputedStyle(probe).color.match(/[0-9.]+/g) || [ 0, 0, 0 ]).map(Number);
            probe.remove();
            return (parts[0] & 255) | ((parts[1] & 255) << 8) | ((parts[2] & 255) << 16);
        },
        keyword));
}
