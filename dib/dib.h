// The image library: device-independent images held as DIB sections with a
// separately allocated header block (BITMAPINFOHEADER plus, for 8-bit
// images, a 256-entry colour table), their palettes, and the pixel
// operations the saver needs. Only 8-bit and 24-bit images exist. Rows are
// stored bottom-up and padded to 4 bytes; every operation takes top-down
// coordinates.
#pragma once

#include <cstdint>

#include "platform/framework/afx.h"
#include "platform/win32.h"

// Palette index that marks transparent pixels in every sprite picture.
constexpr BYTE kKeyIndex = 8;
// Key flag value that turns transparency on (any non-zero 16-bit value does).
constexpr WORD kKeyOn = 256;
constexpr WORD kKeyOff = 0;

struct DibImage {
    HBITMAP bitmap;        // DIB section; owns the pixel memory
    CPalette* palette;     // 8-bit images only
    BYTE* bits;            // first byte of the pixel memory
    HGLOBAL headerBlock;   // movable block: header, then the colour table
    int32_t ownsPalette;   // 1: DibFree deletes palette

    DibImage();
    // Releases the bitmap, the owned palette and the header block; the record
    // stays. Harmless when called twice.
    void DibFree();
};

// The source rectangle of a clipped transfer: left, top, right, bottom in
// top-down source pixels; right and bottom exclusive; -1 means the whole
// width or height and is written back by DibBlit.
typedef RECT SourceRect;

WORD DibColorCount(const BITMAPINFOHEADER* header);
WORD DibColorTableBytes(const BITMAPINFOHEADER* header);
CPalette* DibPaletteFromHeader(const BITMAPINFOHEADER* header);
DibImage* DibCreate(int32_t width, int32_t height, int32_t trueColour);
void DibCopyColorTable(DibImage* destination, DibImage* source);
void DibGetSize(DibImage* image, RECT* size);

void DibCopy(DibImage* destination, DibImage* source, int32_t x, int32_t y, WORD key);
void DibBlit(DibImage* destination, DibImage* source, int32_t x, int32_t y, SourceRect* sourceRect, WORD key);

void DibMirror(DibImage* image);
void DibFillRect(DibImage* image, int32_t left, int32_t top, int32_t right, int32_t bottom, BYTE index);

// A new 8-bit image from bitmap resource `id` of the program; null when the
// resource is missing or not an 8-bit picture.
DibImage* DibLoadResource(WORD id);
