// In-place operations on 8-bit images: left-to-right mirroring and filling
// a rectangle with one colour index.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "dib/dib.h"
#include "dib/dib_layout.h"
#include "dib/dib_vector_rows.h"

namespace {

uint64_t ReverseBytes(uint64_t value) {
    value = ((value & 0x00FF00FF00FF00FFull) << 8) | ((value >> 8) & 0x00FF00FF00FF00FFull);
    value = ((value & 0x0000FFFF0000FFFFull) << 16) | ((value >> 16) & 0x0000FFFF0000FFFFull);
    return (value << 32) | (value >> 32);
}

// Reverses the eight pixels at each end of row[left, right) and exchanges
// them. Both words are read before either is written, so with fewer than
// sixteen pixels between the ends, where the two overlap, both carry the
// same reversed pixels.
void TurnEnds(BYTE* row, int32_t left, int32_t right) {
    uint64_t head, tail;
    memcpy(&head, row + left, 8);
    memcpy(&tail, row + right - 8, 8);
    head = ReverseBytes(head);
    tail = ReverseBytes(tail);
    memcpy(row + left, &tail, 8);
    memcpy(row + right - 8, &head, 8);
}

// Eight pixels from each end at a time; eight to fifteen left in the middle
// turn in one overlapping step, fewer by single swaps. The middle pixel of
// an odd width stays in place.
void MirrorRow(BYTE* row, int32_t width) {
    const int32_t outerDone = dib::MirrorEndsWithVectors(row, width);
    int32_t left = outerDone, right = width - outerDone;  // right is exclusive
    for (; right - left >= 16; left += 8, right -= 8) TurnEnds(row, left, right);
    if (right - left >= 8) {
        TurnEnds(row, left, right);
        return;
    }
    for (--right; left < right; ++left, --right) std::swap(row[left], row[right]);
}

}  // namespace

void DibMirror(DibImage* image) {
    dib::LockedHeader header(image);
    dib::PixelLayout layout;
    if (!dib::ReadPixelLayout(image, header, &layout) || layout.bitCount != 8) return;  // 24-bit images stay as they are
    for (int32_t y = 0; y < layout.height; ++y) MirrorRow(layout.PictureRow(y), layout.width);
}

// The corners are inclusive. Corners given in the other order are taken as
// the same rectangle, and the rectangle is cut to the image, so only pixels
// of the image that lie between the two corners are filled.
void DibFillRect(DibImage* image, int32_t left, int32_t top, int32_t right, int32_t bottom, BYTE index) {
    dib::LockedHeader header(image);
    dib::PixelLayout layout;
    if (!dib::ReadPixelLayout(image, header, &layout) || layout.bitCount != 8) return;

    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    int32_t firstColumn = std::max<int32_t>(left, 0);
    int32_t lastColumn = std::min<int32_t>(right, layout.width - 1);
    int32_t firstRow = std::max<int32_t>(top, 0);
    int32_t lastRow = std::min<int32_t>(bottom, layout.height - 1);
    if (firstColumn > lastColumn || firstRow > lastRow) return;

    size_t count = size_t(lastColumn - firstColumn) + 1;
    for (int32_t y = firstRow; y <= lastRow; ++y) memset(layout.PictureRow(y) + firstColumn, index, count);
}
