// Palettes on a palette display. As on Windows, realizing a foreground
// palette puts its colours into the 236 free entries of the system palette
// (the 20 static colours stay at 0-9 and 246-255); a background palette is
// mapped onto the colours already there. On TrueColor displays palettes
// change nothing on the screen.
#include "x11_palette.h"

#include <vector>

#include "../gdi/linux_gdi_state.h"
#include "x11_connection.h"
#include "../layer_state.h"

namespace lumo {

namespace {

constexpr int kFirstFree = 10;
constexpr int kLastFree = 245;

PaletteSystem& Palettes() { return Layer().palettes; }

bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

void StoreColours() {
    PaletteSystem& state = Palettes();
    ++state.generation;
    if (state.colormap == None) return;
    XColor colours[256];
    for (int i = 0; i < 256; ++i) {
        colours[i].pixel = unsigned(i);
        colours[i].red = uint16_t(state.entries[size_t(i)].peRed * 257);
        colours[i].green = uint16_t(state.entries[size_t(i)].peGreen * 257);
        colours[i].blue = uint16_t(state.entries[size_t(i)].peBlue * 257);
        colours[i].flags = DoRed | DoGreen | DoBlue;
    }
    XStoreColors(X11().display, state.colormap, colours, 256);
    XFlush(X11().display);
}

// The static colours at both ends and, between them, what the display shows now.
void InitialiseSystemPalette() {
    PaletteSystem& state = Palettes();
    if (state.initialised) return;
    state.initialised = true;
    X11Connection& x = X11();
    if (x.display && IsPaletteDisplay()) {
        XColor current[256];
        for (int i = 0; i < 256; ++i) current[i].pixel = unsigned(i);
        XQueryColors(x.display, DefaultColormap(x.display, x.screen), current, 256);
        for (int i = 0; i < 256; ++i)
            state.entries[size_t(i)] = PALETTEENTRY{BYTE(current[i].red >> 8), BYTE(current[i].green >> 8),
                                                    BYTE(current[i].blue >> 8), 0};
    }
    for (int i = 0; i < 10; ++i) {
        state.entries[size_t(i)] = kStaticColors[i];
        state.entries[size_t(246 + i)] = kStaticColors[10 + i];
    }
    if (x.display && IsPaletteDisplay()) {
        state.colormap = XCreateColormap(x.display, x.root, x.visual, AllocAll);
        StoreColours();
        // Without a window manager nobody else installs it.
        XInstallColormap(x.display, state.colormap);
    }
}

int ColourDistance(const PALETTEENTRY& entry, int red, int green, int blue) {
    int dr = entry.peRed - red, dg = entry.peGreen - green, db = entry.peBlue - blue;
    return dr * dr + dg * dg + db * db;
}

// Places a foreground palette's colours; returns how many entries changed.
UINT RealizeForeground(const std::vector<PALETTEENTRY>& logical) {
    PaletteSystem& state = Palettes();
    UINT stored = 0;
    int nextFree = kFirstFree;
    for (size_t i = 0; i < logical.size(); ++i) {
        const PALETTEENTRY& colour = logical[i];
        int match = -1;
        if (!(colour.peFlags & PC_NOCOLLAPSE)) {
            for (int s = 0; s < 20 && match < 0; ++s) {
                int index = s < 10 ? s : 236 + s;
                if (SameColour(state.entries[size_t(index)], colour)) match = index;
            }
            for (int s = kFirstFree; s < nextFree && match < 0; ++s)
                if (SameColour(state.entries[size_t(s)], colour)) match = s;
        }
        if (match < 0 && nextFree <= kLastFree) {
            PALETTEENTRY& entry = state.entries[size_t(nextFree++)];
            if (!SameColour(entry, colour)) ++stored;
            entry = PALETTEENTRY{colour.peRed, colour.peGreen, colour.peBlue, 0};
        }
    }
    return stored;
}

}  // namespace

bool IsPaletteDisplay() {
    X11Connection& x = X11();
    if (!x.display || !x.visual) return false;
    return x.depth == 8 && (x.visual->c_class == PseudoColor || x.visual->c_class == GrayScale);
}

::Colormap WindowColormap() {
    X11Connection& x = X11();
    if (!IsPaletteDisplay()) return DefaultColormap(x.display, x.screen);
    InitialiseSystemPalette();
    return Palettes().colormap;
}

const std::array<PALETTEENTRY, 256>& SystemPalette() {
    InitialiseSystemPalette();
    return Palettes().entries;
}

uint64_t SystemPaletteGeneration() {
    InitialiseSystemPalette();
    return Palettes().generation;
}

uint8_t NearestSystemIndex(BYTE red, BYTE green, BYTE blue) {
    const auto& entries = SystemPalette();
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        int distance = ColourDistance(entries[size_t(i)], red, green, blue);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return uint8_t(best);
}

}  // namespace lumo

using namespace lumo;

UINT RealizePalette(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    if (!dc) return GDI_ERROR;
    PaletteObject* palette = FindPalette(dc->palette);
    if (!palette || !IsPaletteDisplay()) return 0;
    InitialiseSystemPalette();
    // The stock palette holds only the static colours, which are always there.
    if (palette->stock) return 0;
    // A background palette maps onto the colours already there: painting
    // takes the nearest system colour of each DIB colour.
    if (dc->paletteBackground) return 0;
    UINT stored = RealizeForeground(palette->entries);
    if (stored) StoreColours();
    return stored;
}
