// The screen's pixel format and the row loops that convert DIB pixels into
// it: 8-bit sources through a 256-entry lookup of device pixels, 24-bit
// sources through per-channel tables (TrueColor) or a colour cube lookup
// (PseudoColor).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../../subset/win32_gdi.h"

namespace lumo {

struct PixelFormat {
    bool palette = false;      // 8-bit PseudoColor: pixels are colormap indices
    int bytesPerPixel = 4;     // 1, 2, 3 or 4
    bool msbFirst = false;     // byte order of the pixel words
    bool standard32 = false;   // 32-bit pixels with red, green, blue in bytes 2, 1, 0
    uint32_t red[256] = {};    // TrueColor: a channel value's bits in place
    uint32_t green[256] = {};
    uint32_t blue[256] = {};
};

// What the pixel paths compute once and keep: the screen's format, the
// colour cube and the last 8-bit colour table lookup of a palette display
// (both rebuilt when the system palette changes), the pixmap depth.
struct PixelCaches {
    PixelFormat screenFormat;
    bool screenFormatBuilt = false;
    std::vector<uint8_t> paletteCube;
    uint64_t cubeGeneration = ~uint64_t(0);
    uint32_t indexLookup[256] = {};
    std::vector<RGBQUAD> lookupTable;
    uint64_t lookupGeneration = ~uint64_t(0);
    int pixmapBitsPerPixel = 0;  // 0 until asked
};

// A TrueColor format from its channel masks.
PixelFormat TrueColorFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, int bytesPerPixel);
// The format of the default visual (a palette format on PseudoColor).
const PixelFormat& ScreenPixelFormat();

// The device pixel of a colour.
uint32_t DevicePixel(const PixelFormat& format, BYTE red, BYTE green, BYTE blue);

// Device pixels of an 8-bit DIB's colour table; entries beyond the table
// are black.
void BuildIndexLookup(const PixelFormat& format, const RGBQUAD* colors, size_t colorCount, uint32_t lookup[256]);

// One span of source pixels: row points at the DIB row, columns[i] is the
// source column of the i-th destination pixel (or, when columns is null,
// firstColumn + i).
struct SourceSpan {
    const uint8_t* row;
    const int* columns;
    int firstColumn;
    int count;
};

// Converts one span into device pixels at out.
void ConvertSpan8(const PixelFormat& format, const uint32_t lookup[256], const SourceSpan& span, uint8_t* out);
void ConvertSpan24(const PixelFormat& format, const SourceSpan& span, uint8_t* out);

}  // namespace lumo
