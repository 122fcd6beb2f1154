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

// Releases an image made by DibCreate or DibLoadResource: DibFree, then the
// record itself. The pointer is left null; a null one is harmless.
void DibDestroy(DibImage*& image);

// The source rectangle of a clipped transfer: left, top, right, bottom in
// top-down source pixels; right and bottom exclusive; -1 means the whole
// width or height and is written back by DibBlit.
typedef RECT SourceRect;

// Colour-table entries implied by biBitCount (2, 16, 256, else 0) and their bytes.
WORD DibColorCount(const BITMAPINFOHEADER* header);
WORD DibColorTableBytes(const BITMAPINFOHEADER* header);
// A new palette object from the table that follows the header (static
// entries 0-9 and 246-255 with flags 0, the rest PC_NOCOLLAPSE); null for a
// header without a table.
CPalette* DibPaletteFromHeader(const BITMAPINFOHEADER* header);
// A blank image (all pixels zero; 8-bit ones with the default table and its
// palette), or null when a side is not positive, the pixel memory would not
// fit in 2 GB, or memory runs out.
DibImage* DibCreate(int32_t width, int32_t height, int32_t trueColor);
// The source's 256-entry table into the destination's header; the palette is
// left for the caller to rebuild. Both images must be 8-bit, else nothing happens.
void DibCopyColorTable(DibImage* destination, DibImage* source);
// Whether two 8-bit images carry the same 256-entry table; false when
// either is missing or not 8-bit.
bool DibSameColorTable(DibImage* a, DibImage* b);
// 0, 0, width, height; 0, 0, 1, 1 without an image.
void DibGetSize(DibImage* image, RECT* size);

// The depth pairs are 24 from 24, 24 from 8 and 8 from 8; any other pair,
// or a null image, changes nothing. An 8-from-8 transfer first gives the
// destination the source's colour table (DibCopy also a new owned palette).
// Whatever the positions and rectangle, only pixels that lie inside both
// images move, each to where it would have gone; nothing else is touched.
void DibCopy(DibImage* destination, DibImage* source, int32_t x, int32_t y, WORD key);
void DibBlit(DibImage* destination, DibImage* source, int32_t x, int32_t y, SourceRect* sourceRect, WORD key);

// The smallest rectangle (top-down, right and bottom exclusive) that holds
// every pixel of an 8-bit image that is not the key index; all zero when
// there is none, or for a missing or 24-bit image.
void DibOpaqueBounds(DibImage* image, RECT* bounds);

// A new 8-bit image `factor` times the size of an 8-bit one (1 to
// kMaxScaleFactor), each pixel a factor x factor square of the same index,
// with the source's colour table and a palette made from it; null for a
// missing or 24-bit source, another factor, or when memory runs out.
constexpr int32_t kMaxScaleFactor = 4;
DibImage* DibScaledCopy(DibImage* source, int32_t factor);

// Turns an 8-bit image left to right in place; 24-bit images stay as they are.
void DibMirror(DibImage* image);
// Sets the pixels between two inclusive corners of an 8-bit image to one
// index; corners in the other order mean the same rectangle, and the part
// outside the image is left out.
void DibFillRect(DibImage* image, int32_t left, int32_t top, int32_t right, int32_t bottom, BYTE index);

// A new 8-bit image from bitmap resource `id` of the program; null when the
// resource is missing or not an 8-bit picture.
DibImage* DibLoadResource(WORD id);
