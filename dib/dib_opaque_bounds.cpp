// Where an 8-bit picture has pixels that a keyed transfer draws.
#include <algorithm>

#include "dib/dib.h"
#include "dib/dib_layout.h"

void DibOpaqueBounds(DibImage* image, RECT* bounds) {
    if (!bounds) return;
    *bounds = RECT{0, 0, 0, 0};
    dib::LockedHeader locked(image);
    dib::PixelLayout layout;
    if (!image || !dib::ReadPixelLayout(image, locked, &layout) || layout.bitCount != 8) return;
    // The edges start inside out, so a picture of key pixels only never gets right above left and
    // keeps the empty rectangle.
    int32_t left = layout.width, right = 0, top = layout.height, bottom = 0;
    for (int32_t y = 0; y < layout.height; ++y) {
        const BYTE* row = layout.PictureRow(y);
        int32_t first = 0;
        while (first < layout.width && row[first] == kKeyIndex) ++first;
        if (first == layout.width) continue;
        // The pixel at first is not the key, so the backward scan stops there at the latest.
        int32_t last = layout.width - 1;
        while (row[last] == kKeyIndex) --last;
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    // Right and bottom are exclusive: a lone pixel at column 3, row 2 gives {3, 2, 4, 3}.
    if (right > left) *bounds = RECT{left, top, right, bottom};
}
