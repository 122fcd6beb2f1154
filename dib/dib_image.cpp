// The image record, its release, and the small header queries.
#include <cstring>

#include "dib/dib.h"
#include "dib/dib_layout.h"

DibImage::DibImage() : bitmap(nullptr), palette(nullptr), bits(nullptr), headerBlock(nullptr), ownsPalette(1) {}

void DibImage::DibFree() {
    if (bitmap) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
    if (palette && ownsPalette) {
        delete palette;  // deletes the logical palette with it
        palette = nullptr;
    }
    if (headerBlock) {
        GlobalFree(headerBlock);
        headerBlock = nullptr;
    }
}

void DibDestroy(DibImage*& image) {
    if (!image) return;
    image->DibFree();
    delete image;
    image = nullptr;
}

WORD DibColorCount(const BITMAPINFOHEADER* header) {
    if (!header) return 0;
    switch (header->biBitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

WORD DibColorTableBytes(const BITMAPINFOHEADER* header) { return WORD(DibColorCount(header) * sizeof(RGBQUAD)); }

// Only an 8-bit destination has room for a table: a 24-bit image's block
// ends with its header, so a table copied into it would overrun the block.
void DibCopyColorTable(DibImage* destination, DibImage* source) {
    if (!destination || !source || !destination->headerBlock || !source->headerBlock) return;
    dib::LockedHeader sourceHeader(source);
    dib::LockedHeader destinationHeader(destination);
    RGBQUAD* from = sourceHeader.ColorTable();
    RGBQUAD* to = destinationHeader.ColorTable();
    if (!from || !to) return;
    memmove(to, from, dib::kColorTableBytes);
}

bool DibSameColorTable(DibImage* a, DibImage* b) {
    if (!a || !b || !a->headerBlock || !b->headerBlock) return false;
    dib::LockedHeader headerA(a);
    dib::LockedHeader headerB(b);
    const RGBQUAD* tableA = headerA.ColorTable();
    const RGBQUAD* tableB = headerB.ColorTable();
    if (!tableA || !tableB) return false;
    return memcmp(tableA, tableB, dib::kColorTableBytes) == 0;
}

void DibGetSize(DibImage* image, RECT* size) {
    if (!size) return;
    size->left = 0;
    size->top = 0;
    size->right = 1;
    size->bottom = 1;
    dib::LockedHeader locked(image);
    if (!locked.Header()) return;  // no image, or one already released: as for no image
    size->right = locked.Header()->biWidth;
    size->bottom = locked.Header()->biHeight;
}
