// The screen's format, system palette and picture, from the X server or from
// a device bitmap standing in for the screen in tests.
#include "linux_screen.h"

#include <algorithm>
#include <cstring>

#include "linux_packed_pixels.h"
#include "../base/linux_backend.h"
#include "../layer_state.h"
#include "../wayland/wl_backend.h"

namespace lumo {

const PALETTEENTRY kStandard16Colors[16] = {
    {0, 0, 0, 0},     {128, 0, 0, 0},   {0, 128, 0, 0},   {128, 128, 0, 0}, {0, 0, 128, 0},   {128, 0, 128, 0},
    {0, 128, 128, 0}, {192, 192, 192, 0}, {128, 128, 128, 0}, {255, 0, 0, 0}, {0, 255, 0, 0},   {255, 255, 0, 0},
    {0, 0, 255, 0},   {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0},
};

namespace {

SimulatedScreen& Simulated() { return Layer().simulatedScreen; }

// As on Windows, a palette screen's system palette holds the static colours
// at its two ends until an application realises colours of its own.
std::vector<PALETTEENTRY> DefaultSystemPalette(WORD bitsPerPixel) {
    if (bitsPerPixel == 1) return {{0, 0, 0, 0}, {255, 255, 255, 0}};
    if (bitsPerPixel == 4) return std::vector<PALETTEENTRY>(std::begin(kStandard16Colors), std::end(kStandard16Colors));
    std::vector<PALETTEENTRY> entries(256, PALETTEENTRY{0, 0, 0, 0});
    std::copy(kStaticColors, kStaticColors + 10, entries.begin());
    // Static colours 10 to 19 land at 246 to 255; entries 10 to 245 stay black.
    std::copy(kStaticColors + 10, kStaticColors + 20, entries.begin() + 246);
    return entries;
}

// Packed pixels move one at a time because the two runs may start at different bits of a byte: at
// 1 bit, sourceX 3 to x 0 takes bit 4 and sets bit 7.
void CopyPixelRun(const uint8_t* source, int sourceX, uint8_t* destination, int x, int count, int bitsPerPixel) {
    if (bitsPerPixel >= 8) {
        size_t bytes = size_t(bitsPerPixel / 8);
        memcpy(destination + size_t(x) * bytes, source + size_t(sourceX) * bytes, size_t(count) * bytes);
        return;
    }
    for (int i = 0; i < count; ++i)
        WritePackedIndex(destination, x + i, bitsPerPixel, ReadPackedIndex(source, sourceX + i, bitsPerPixel));
}

// Reads from the bitmap that stands in for the screen; same format, so whole runs copy.
bool ReadSimulatedScreen(const BitmapObject& screen, BitmapObject& destination, int x, int y, int width, int height,
                         int sourceX, int sourceY) {
    for (int row = 0; row < height; ++row) {
        // No bounds are checked here; ReadScreen has already clipped the rectangle.
        const uint8_t* from = screen.pixels.get() + size_t(sourceY + row) * screen.stride;
        uint8_t* to = destination.pixels.get() + size_t(y + row) * destination.stride;
        CopyPixelRun(from, sourceX, to, x, width, destination.bitsPerPixel);
    }
    return true;
}

}  // namespace

ScreenFormat CurrentScreen() {
    ScreenFormat format;
    // Once a picture is set the real display is never asked: a handle that finds no device bitmap
    // reports no screen at all.
    if (Simulated().picture) {
        const BitmapObject* picture = FindBitmap(Simulated().picture);
        if (picture && !picture->isDibSection) {
            format.present = true;
            format.width = picture->width;
            format.height = picture->height;
            format.bitsPerPixel = picture->bitsPerPixel;
        }
        return format;
    }
    if (OnWayland()) WaylandScreenFormat(&format);
    else X11ScreenFormat(&format);
    return format;
}

std::vector<PALETTEENTRY> SystemPaletteEntries() {
    ScreenFormat screen = CurrentScreen();
    if (!screen.present || !IsPaletteScreen(screen)) return {};
    std::vector<PALETTEENTRY> entries = DefaultSystemPalette(screen.bitsPerPixel);
    if (Simulated().picture) {
        const std::vector<PALETTEENTRY>& given = Simulated().systemPalette;
        // Twenty given colours on an 8-bit picture replace entries 0 to 19 and leave 20 to 255 at
        // their defaults.
        std::copy_n(given.begin(), std::min(given.size(), entries.size()), entries.begin());
        return entries;
    }
    std::vector<PALETTEENTRY> colormap;
    if (X11SystemPalette(&colormap))
        std::copy_n(colormap.begin(), std::min(colormap.size(), entries.size()), entries.begin());
    return entries;
}

std::vector<RGBQUAD> DeviceColorTable(WORD bitsPerPixel) {
    std::vector<PALETTEENTRY> entries;
    if (bitsPerPixel == 8) {
        ScreenFormat screen = CurrentScreen();
        // A 4-bit screen's palette has only 16 entries, too few for 8-bit pixel values, so the
        // static colours serve instead.
        if (screen.present && screen.bitsPerPixel == 8) entries = SystemPaletteEntries();
    }
    if (entries.empty()) entries = DefaultSystemPalette(bitsPerPixel);
    std::vector<RGBQUAD> table(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        table[i] = RGBQUAD{entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    return table;
}

bool ReadScreen(BitmapObject& destination, int x, int y, int width, int height, int sourceX, int sourceY) {
    ScreenFormat screen = CurrentScreen();
    // Pixels are copied raw, without conversion, so the depths must match.
    if (!screen.present || destination.isDibSection || destination.bitsPerPixel != screen.bitsPerPixel) return false;
    if (width < 0 || height < 0) return false;
    // Clip in 64 bits: the pixels that lie both on the screen and on the bitmap.
    int64_t left = std::max<int64_t>({0, sourceX, int64_t(sourceX) - x});
    // The last term is the screen row that falls on bitmap row 0: with sourceY 10 and y -4,
    // reading starts at row 14.
    int64_t top = std::max<int64_t>({0, sourceY, int64_t(sourceY) - y});
    int64_t right = std::min<int64_t>({int64_t(screen.width), int64_t(sourceX) + width,
                                       int64_t(sourceX) - x + destination.width});
    int64_t bottom = std::min<int64_t>({int64_t(screen.height), int64_t(sourceY) + height,
                                        int64_t(sourceY) - y + destination.height});
    // No overlap counts as success and leaves the bitmap untouched.
    if (right <= left || bottom <= top) return true;
    // The target shifts by as much as clipping moved the source: sourceX -5, x 2 and width 20 give
    // left 0 and toX 7, at most 15 pixels wide.
    int toX = int(left - sourceX + x), toY = int(top - sourceY + y);
    int runWidth = int(right - left), runHeight = int(bottom - top);
    if (Simulated().picture) {
        const BitmapObject* picture = FindBitmap(Simulated().picture);
        return picture && ReadSimulatedScreen(*picture, destination, toX, toY, runWidth, runHeight, int(left), int(top));
    }
    if (OnWayland()) return WaylandReadScreen(destination, toX, toY, runWidth, runHeight, int(left), int(top));
    // XWayland's root window shows none of the Wayland windows: no picture.
    if (XWaylandFallback()) return false;
    return X11ReadScreen(destination, toX, toY, runWidth, runHeight, int(left), int(top));
}

// The palette is copied, but the picture is kept as a handle and looked up at each use, so later
// drawing into it shows.
void SimulateScreenForTest(HBITMAP picture, const std::vector<PALETTEENTRY>& systemPalette) {
    Simulated().picture = picture;
    Simulated().systemPalette = systemPalette;
}

}  // namespace lumo
