// The system palette of an 8-bit PseudoColor display: the 256 colours of the
// colormap our windows use. That is the screen's shared colormap until the
// full-screen saver claims a private one, with the 20 static colours at 0-9
// and 246-255. Capture and painting read it; RealizePalette changes it.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <unordered_map>

#include "../../subset/win32_subset.h"

namespace lumo {

struct PaletteSystem {
    std::array<PALETTEENTRY, 256> entries{};
    uint64_t generation = 1;
    ::Colormap colormap = None;
    bool initialised = false;
    // Set once the full-screen saver claimed the display with a private,
    // installed colormap; until then colormap is the screen's default one.
    bool privateColormap = false;
    // Colours taken from the shared colormap (0xRRGGBB to pixel).
    std::unordered_map<uint32_t, uint8_t> sharedColors;
};

// True when the default visual is 8-bit PseudoColor (a palette display).
bool IsPaletteDisplay();
// The colormap of our windows: the default colormap, or on a palette
// display the private one once claimed.
::Colormap WindowColormap();
// Switches a palette display to a private colormap, installed, for a
// program that covers the screen (called on reading the screen and on
// realizing a foreground palette); later calls do nothing.
void ClaimPrivateColormap();
// The pixel for a colour our windows draw with: on the shared colormap a
// read-only cell allocated for it (the nearest existing colour when none is
// free); otherwise the nearest system palette entry.
uint8_t SharedColorIndex(BYTE red, BYTE green, BYTE blue);
// The current 256 system palette entries (on other displays: the static
// colours and black).
const std::array<PALETTEENTRY, 256>& SystemPalette();
// Changes whenever the system palette changes, so lookups can be cached.
uint64_t SystemPaletteGeneration();
// The system palette index nearest to a colour.
uint8_t NearestSystemIndex(BYTE red, BYTE green, BYTE blue);

}  // namespace lumo
