// Internal records of the Linux layer's memory blocks and GDI objects, and
// the one record that holds their tables.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../../subset/win32_subset.h"
#include "../base/linux_handles.h"

namespace lumo {

struct GlobalBlock {
    uint8_t* data = nullptr;  // malloc'd; may move on reallocation
    size_t size = 0;
    UINT flags = 0;
    UINT lockCount = 0;
};

// Pixel memory of a bitmap: zeroed, freed with free(). Large blocks are
// aligned for the kernel's 2 MB pages (see AllocatePixels).
struct FreePixels {
    void operator()(uint8_t* pixels) const { free(pixels); }
};
using PixelMemory = std::unique_ptr<uint8_t[], FreePixels>;
PixelMemory AllocatePixels(size_t bytes);

// A bitmap: a DIB section (pixels laid out as its BITMAPINFOHEADER says,
// bottom-up, rows padded to 4 bytes) or a device bitmap in the screen's
// format (or any format of 1 to 32 bits per pixel, made in memory).
struct BitmapObject {
    LONG width = 0;
    LONG height = 0;
    WORD planes = 1;
    WORD bitsPerPixel = 0;
    size_t stride = 0;  // bytes per stored row, a multiple of 4
    PixelMemory pixels;
    bool isDibSection = false;
    bool bottomUp = true;              // DIB sections: first stored row is the bottom row
    std::vector<RGBQUAD> colorTable;   // DIB sections of 8 bits or fewer
    HDC selectedInto = nullptr;
};

struct PaletteObject {
    std::vector<PALETTEENTRY> entries;
    bool stock = false;  // DEFAULT_PALETTE: never deleted
};

enum class DcKind { Screen, Window, Paint, Display, Memory };

struct DeviceContext {
    DcKind kind = DcKind::Screen;
    HWND window = nullptr;           // Window and Paint contexts
    HBITMAP bitmap = nullptr;        // Memory contexts: the selected bitmap
    HBITMAP defaultBitmap = nullptr; // Memory contexts: the 1x1 stock bitmap
    HPALETTE palette = nullptr;      // the selected palette
    BOOL paletteBackground = TRUE;
    int stretchMode = BLACKONWHITE;
    std::vector<RECT> clip;          // Paint contexts: the update region's rectangles
};

struct GdiState {
    HandleTable<GlobalBlock> globals{kTagGlobal};
    HandleTable<BitmapObject> bitmaps{kTagBitmap};
    HandleTable<PaletteObject> palettes{kTagPalette};
    HandleTable<DeviceContext> dcs{kTagDc};
    std::vector<void*> localBlocks;  // LocalAlloc pointers still live
    HPALETTE defaultPalette = nullptr;
};

GdiState& Gdi();

// The stride of a DIB row: bits per pixel times width, rounded up to 4 bytes.
// Zero when the size cannot be represented.
size_t DibStride(LONG width, WORD bitsPerPixel);
// A new bitmap record with zeroed pixel memory, or null when the size is
// invalid or cannot be allocated.
std::unique_ptr<BitmapObject> MakeBitmap(LONG width, LONG height, WORD bitsPerPixel);
BitmapObject* FindBitmap(HGDIOBJ handle);
PaletteObject* FindPalette(HGDIOBJ handle);
DeviceContext* FindDc(HDC dc);
// A new context of the given kind (window and paint contexts name their window).
HDC AddDeviceContext(DcKind kind, HWND window);
HPALETTE DefaultPalette();

// The 20 static colours of the system palette, in palette order 0-9, 246-255.
extern const PALETTEENTRY kStaticColors[20];

// Live GDI objects (bitmaps, palettes, device contexts), for leak checks.
size_t LiveGdiObjectCount();

}  // namespace lumo
