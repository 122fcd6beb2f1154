// Palettes on a palette display. The screen's own (default) colormap is
// shared with every other client, so windows that share the screen (the
// dialog, the preview) take shared colours from it: each colour they need
// is allocated read-only, or the nearest colour already there stands in
// when no cell is free. Only the full-screen saver claims the display, as
// on Windows a foreground palette does: reading the screen's pixels or
// realizing a foreground palette switches to a private colormap, installed,
// with the 20 static colours at 0-9 and 246-255, and foreground palettes
// then put their colours into the 236 entries between. The server puts the
// default colormap back when the program ends. On TrueColor displays
// palettes change nothing on the screen.
#include "x11_palette.h"

#include <vector>

#include "../gdi/linux_gdi_state.h"
#include "x11_connection.h"
#include "x11_window_state.h"
#include "../layer_state.h"

namespace lumo {

namespace {

constexpr int kFirstFree = 10;
constexpr int kLastFree = 245;

PaletteSystem& Palettes() { return Layer().palettes; }

bool SameColor(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

void StoreColors() {
    PaletteSystem& state = Palettes();
    ++state.generation;
    if (state.colormap == None) return;
    XColor colors[256];
    for (int i = 0; i < 256; ++i) {
        colors[i].pixel = unsigned(i);
        colors[i].red = uint16_t(state.entries[size_t(i)].peRed * 257);
        colors[i].green = uint16_t(state.entries[size_t(i)].peGreen * 257);
        colors[i].blue = uint16_t(state.entries[size_t(i)].peBlue * 257);
        colors[i].flags = DoRed | DoGreen | DoBlue;
    }
    XStoreColors(X11().display, state.colormap, colors, 256);
    XFlush(X11().display);
}

void PutStaticColors(std::array<PALETTEENTRY, 256>& entries) {
    for (int i = 0; i < 10; ++i) {
        entries[size_t(i)] = kStaticColors[i];
        entries[size_t(246 + i)] = kStaticColors[10 + i];
    }
}

// What the screen's colormap holds now.
void ReadDefaultColormap() {
    X11Connection& x = X11();
    PaletteSystem& state = Palettes();
    XColor current[256];
    for (int i = 0; i < 256; ++i) current[i].pixel = unsigned(i);
    XQueryColors(x.display, DefaultColormap(x.display, x.screen), current, 256);
    for (int i = 0; i < 256; ++i)
        state.entries[size_t(i)] =
            PALETTEENTRY{BYTE(current[i].red >> 8), BYTE(current[i].green >> 8), BYTE(current[i].blue >> 8), 0};
    ++state.generation;
}

// A palette display starts out sharing the screen's colormap; any other
// display has only the static colours.
void InitialiseSystemPalette() {
    PaletteSystem& state = Palettes();
    if (state.initialised) return;
    state.initialised = true;
    X11Connection& x = X11();
    if (x.display && IsPaletteDisplay()) {
        state.colormap = DefaultColormap(x.display, x.screen);
        ReadDefaultColormap();
        // As on Windows, the static colours are always among the screen's.
        for (const PALETTEENTRY& color : kStaticColors) SharedColorIndex(color.peRed, color.peGreen, color.peBlue);
        return;
    }
    PutStaticColors(state.entries);
}

int ColorDistance(const PALETTEENTRY& entry, int red, int green, int blue) {
    int dr = entry.peRed - red, dg = entry.peGreen - green, db = entry.peBlue - blue;
    return dr * dr + dg * dg + db * db;
}

// Places a foreground palette's colours; returns how many entries changed.
UINT RealizeForeground(const std::vector<PALETTEENTRY>& logical) {
    PaletteSystem& state = Palettes();
    UINT stored = 0;
    int nextFree = kFirstFree;
    for (size_t i = 0; i < logical.size(); ++i) {
        const PALETTEENTRY& color = logical[i];
        int match = -1;
        if (!(color.peFlags & PC_NOCOLLAPSE)) {
            for (int s = 0; s < 20 && match < 0; ++s) {
                int index = s < 10 ? s : 236 + s;
                if (SameColor(state.entries[size_t(index)], color)) match = index;
            }
            for (int s = kFirstFree; s < nextFree && match < 0; ++s)
                if (SameColor(state.entries[size_t(s)], color)) match = s;
        }
        if (match < 0 && nextFree <= kLastFree) {
            PALETTEENTRY& entry = state.entries[size_t(nextFree++)];
            if (!SameColor(entry, color)) ++stored;
            entry = PALETTEENTRY{color.peRed, color.peGreen, color.peBlue, 0};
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
        int distance = ColorDistance(entries[size_t(i)], red, green, blue);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return uint8_t(best);
}

void ClaimPrivateColormap() {
    InitialiseSystemPalette();
    PaletteSystem& state = Palettes();
    if (!IsPaletteDisplay() || state.privateColormap) return;
    X11Connection& x = X11();
    state.privateColormap = true;
    // What the screen shows now, under the static colours.
    PutStaticColors(state.entries);
    state.colormap = XCreateColormap(x.display, x.root, x.visual, AllocAll);
    StoreColors();
    // Windows made before the switch show the same colormap as the rest.
    Windows().windows.ForEach([&](void*, WindowRecord& window) {
        if (window.xwindow && !window.xDestroyed) XSetWindowColormap(x.display, window.xwindow, state.colormap);
    });
    // Without a window manager nobody else installs it.
    XInstallColormap(x.display, state.colormap);
    XFlush(x.display);
}

uint8_t SharedColorIndex(BYTE red, BYTE green, BYTE blue) {
    InitialiseSystemPalette();
    PaletteSystem& state = Palettes();
    if (!IsPaletteDisplay() || state.privateColormap) return NearestSystemIndex(red, green, blue);
    uint32_t key = uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
    auto found = state.sharedColors.find(key);
    if (found != state.sharedColors.end()) return found->second;
    X11Connection& x = X11();
    XColor color{};
    color.red = uint16_t(red * 257);
    color.green = uint16_t(green * 257);
    color.blue = uint16_t(blue * 257);
    uint8_t index = 0;
    if (XAllocColor(x.display, state.colormap, &color) && color.pixel < 256) {
        index = uint8_t(color.pixel);
        state.entries[index] = PALETTEENTRY{BYTE(color.red >> 8), BYTE(color.green >> 8), BYTE(color.blue >> 8), 0};
        ++state.generation;
    } else {
        // No free cell: the nearest colour the screen has, as it is now.
        ReadDefaultColormap();
        index = NearestSystemIndex(red, green, blue);
    }
    state.sharedColors.emplace(key, index);
    return index;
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
    // takes the nearest system colour of each DIB colour. On the shared
    // colormap its colours are first taken where cells are free.
    if (dc->paletteBackground) {
        if (!Palettes().privateColormap)
            for (const PALETTEENTRY& entry : palette->entries) SharedColorIndex(entry.peRed, entry.peGreen, entry.peBlue);
        return 0;
    }
    ClaimPrivateColormap();
    UINT stored = RealizeForeground(palette->entries);
    if (stored) StoreColors();
    return stored;
}
