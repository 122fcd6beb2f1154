// The system palette of an 8-bit PseudoColor display: the 256 colours of the
// colormap our windows use, with the 20 static colours at 0-9 and 246-255.
// Capture and painting read it; RealizePalette changes it.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>

#include "../../subset/win32_subset.h"

namespace lumo {

struct PaletteSystem {
    std::array<PALETTEENTRY, 256> entries{};
    uint64_t generation = 1;
    ::Colormap colormap = None;
    bool initialised = false;
};

// True when the default visual is 8-bit PseudoColor (a palette display).
bool IsPaletteDisplay();
// The colormap of our windows: a private, fully writable one on a palette
// display, the default colormap otherwise.
::Colormap WindowColormap();
// The current 256 system palette entries (on other displays: the static
// colours and black).
const std::array<PALETTEENTRY, 256>& SystemPalette();
// Changes whenever the system palette changes, so lookups can be cached.
uint64_t SystemPaletteGeneration();
// The system palette index nearest to a colour.
uint8_t NearestSystemIndex(BYTE red, BYTE green, BYTE blue);

}  // namespace lumo
