// The bitmap description tests hand to CreateDIBSection, GetDIBits and
// StretchDIBits: an uncompressed bottom-up header with room for a whole
// colour table after it.
#pragma once

#include "platform/win32.h"

namespace lumo_test {

struct BitmapInfo256 {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];

    BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(this); }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// A width by height image of bitCount bits a pixel; the colour table is all zero.
inline BitmapInfo256 BitmapHeader(LONG width, LONG height, WORD bitCount) {
    BitmapInfo256 bitmap{};
    bitmap.header.biSize = sizeof(BITMAPINFOHEADER);
    bitmap.header.biWidth = width;
    bitmap.header.biHeight = height;
    bitmap.header.biPlanes = 1;
    bitmap.header.biBitCount = bitCount;
    bitmap.header.biCompression = BI_RGB;
    return bitmap;
}

}  // namespace lumo_test
