// Enlarging an 8-bit picture by a whole factor, each pixel becoming a square
// of factor x factor pixels (nearest neighbour), so pixel art stays crisp.
#include <cstring>

#include "dib/dib.h"
#include "dib/dib_layout.h"

namespace {

// One source row widened into the destination row: every pixel repeated.
void WidenRow(const BYTE* source, int32_t width, int32_t factor, BYTE* destination) {
    for (int32_t x = 0; x < width; ++x) {
        memset(destination, source[x], size_t(factor));
        destination += factor;
    }
}

}  // namespace

DibImage* DibScaledCopy(DibImage* source, int32_t factor) {
    if (factor < 1 || factor > kMaxScaleFactor) return nullptr;
    int32_t width = 0, height = 0;
    {
        dib::LockedHeader header(source);
        dib::PixelLayout layout;
        if (!dib::ReadPixelLayout(source, header, &layout) || layout.bitCount != 8) return nullptr;
        width = layout.width;
        height = layout.height;
    }
    if (int64_t(width) * factor > INT32_MAX || int64_t(height) * factor > INT32_MAX) return nullptr;
    DibImage* scaled = DibCreate(width * factor, height * factor, 0);
    if (!scaled) return nullptr;
    // The colours and the palette are the source's.
    DibCopyColorTable(scaled, source);
    {
        dib::LockedHeader header(scaled);
        if (header.Header()) {
            if (scaled->ownsPalette) delete scaled->palette;
            scaled->palette = DibPaletteFromHeader(header.Header());
            scaled->ownsPalette = 1;
        }
    }

    dib::LockedHeader sourceHeader(source);
    dib::LockedHeader scaledHeader(scaled);
    dib::PixelLayout from, to;
    if (!dib::ReadPixelLayout(source, sourceHeader, &from) || !dib::ReadPixelLayout(scaled, scaledHeader, &to)) {
        DibDestroy(scaled);
        return nullptr;
    }
    for (int32_t y = 0; y < from.height; ++y) {
        BYTE* first = to.PictureRow(y * factor);
        WidenRow(from.PictureRow(y), from.width, factor, first);
        for (int32_t copy = 1; copy < factor; ++copy) memcpy(to.PictureRow(y * factor + copy), first, size_t(to.width));
    }
    return scaled;
}
