// Whole-image copy and rectangle transfer between images, with the colour
// key: one row loop per depth pair (24 from 24, 24 from 8, 8 from 8).
#include <cstdint>
#include <cstring>

#include "dib/dib.h"
#include "dib/dib_clip.h"
#include "dib/dib_layout.h"

namespace {

// One 24-bit colour per index, taken from a source colour table once per
// call: bytes blue, green, red and a zero, read as one 32-bit word.
struct ColorLookup {
    uint32_t bgr0[256];
    uint32_t fourthByteUnit;  // the word whose bytes are 0, 0, 0, 1
};

uint32_t WordOfBytes(BYTE b0, BYTE b1, BYTE b2, BYTE b3) {
    const BYTE bytes[4] = {b0, b1, b2, b3};
    uint32_t word;
    memcpy(&word, bytes, 4);
    return word;
}

void BuildLookup(const RGBQUAD* table, ColorLookup* lookup) {
    for (size_t i = 0; i < 256; ++i) lookup->bgr0[i] = WordOfBytes(table[i].rgbBlue, table[i].rgbGreen, table[i].rgbRed, 0);
    lookup->fourthByteUnit = WordOfBytes(0, 0, 0, 1);
}

// Source and destination may be the same image, so rows may overlap; only
// then is memmove needed. Rows of two images take memcpy, which is as safe
// there and, under AddressSanitizer, many times faster.
void CopyRow(BYTE* to, const BYTE* from, size_t bytes) {
    const uintptr_t toStart = reinterpret_cast<uintptr_t>(to);
    const uintptr_t fromStart = reinterpret_cast<uintptr_t>(from);
    if (toStart + bytes <= fromStart || fromStart + bytes <= toStart) {
        memcpy(to, from, bytes);
    } else {
        memmove(to, from, bytes);
    }
}

// Written as a select rather than a skipped store so the compiler can do
// many pixels at a time; a key pixel stores the destination's own value.
void KeyedRow8From8(BYTE* to, const BYTE* from, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        BYTE index = from[i];
        to[i] = index != kKeyIndex ? index : to[i];
    }
}

bool AllKeys(const BYTE* eightPixels) {
    uint64_t word;
    memcpy(&word, eightPixels, 8);
    return word == 0x0101010101010101ull * kKeyIndex;  // the key index in every byte
}

// Every pixel but the last of the row is stored as one four-byte word whose
// fourth byte is the next pixel's first byte, stored back as it was.
template <bool kKeyed>
void ConvertRow24From8(BYTE* to, const BYTE* from, int32_t count, const ColorLookup& lookup) {
    int32_t last = count - 1;
    for (int32_t i = 0; i < last; ++i) {
        BYTE index = from[i];
        if (kKeyed && index == kKeyIndex) {
            // Sprites are mostly background: pass over eight key pixels at once where they run.
            if (i + 8 <= last && AllKeys(from + i)) i += 7;
            continue;
        }
        BYTE* pixel = to + 3 * i;
        uint32_t word = lookup.bgr0[index] | uint32_t(pixel[3]) * lookup.fourthByteUnit;
        memcpy(pixel, &word, 4);
    }
    if (count <= 0 || (kKeyed && from[last] == kKeyIndex)) return;
    memcpy(to + 3 * last, &lookup.bgr0[from[last]], 3);  // the first three bytes of the word
}

enum class DepthPair { Refused, Same24, Same8, Convert24From8 };

DepthPair DepthPairOf(const dib::PixelLayout& destination, const dib::PixelLayout& source) {
    if (destination.bitCount == 24 && source.bitCount == 24) return DepthPair::Same24;
    if (destination.bitCount == 8 && source.bitCount == 8) return DepthPair::Same8;
    if (destination.bitCount == 24 && source.bitCount == 8) return DepthPair::Convert24From8;
    return DepthPair::Refused;
}

// Calls rowOperation(destinationRow, sourceRow) for every row of the area,
// each pointer at the area's first pixel in that row.
template <typename RowOperation>
void ForEachRow(const dib::PixelLayout& destination, const dib::PixelLayout& source, const dib::TransferArea& area,
                RowOperation rowOperation) {
    size_t destinationOffset = size_t(area.destinationX) * destination.BytesPerPixel();
    size_t sourceOffset = size_t(area.sourceX) * source.BytesPerPixel();
    for (int32_t row = 0; row < area.height; ++row) {
        rowOperation(destination.PictureRow(area.destinationY + row) + destinationOffset,
                     source.PictureRow(area.sourceY + row) + sourceOffset);
    }
}

void TransferPixels(DepthPair pair, const dib::PixelLayout& destination, const dib::PixelLayout& source,
                    const RGBQUAD* sourceTable, const dib::TransferArea& area, bool keyOn) {
    if (area.IsEmpty()) return;
    int32_t width = area.width;
    switch (pair) {
        case DepthPair::Same24:  // the key applies only to 8-bit sources
            ForEachRow(destination, source, area, [&](BYTE* to, const BYTE* from) { CopyRow(to, from, size_t(width) * 3); });
            break;
        case DepthPair::Same8:
            if (keyOn)
                ForEachRow(destination, source, area, [&](BYTE* to, const BYTE* from) { KeyedRow8From8(to, from, width); });
            else
                ForEachRow(destination, source, area, [&](BYTE* to, const BYTE* from) { CopyRow(to, from, size_t(width)); });
            break;
        case DepthPair::Convert24From8: {
            ColorLookup lookup;
            BuildLookup(sourceTable, &lookup);
            if (keyOn)
                ForEachRow(destination, source, area,
                           [&](BYTE* to, const BYTE* from) { ConvertRow24From8<true>(to, from, width, lookup); });
            else
                ForEachRow(destination, source, area,
                           [&](BYTE* to, const BYTE* from) { ConvertRow24From8<false>(to, from, width, lookup); });
            break;
        }
        case DepthPair::Refused:
            break;
    }
}

// Both images with their headers locked for the length of one transfer.
struct TransferImages {
    dib::LockedHeader destinationHeader;
    dib::LockedHeader sourceHeader;
    dib::PixelLayout destination;
    dib::PixelLayout source;
    DepthPair pair = DepthPair::Refused;

    TransferImages(DibImage* destinationImage, DibImage* sourceImage)
        : destinationHeader(destinationImage), sourceHeader(sourceImage) {
        if (!dib::ReadPixelLayout(destinationImage, destinationHeader, &destination) ||
            !dib::ReadPixelLayout(sourceImage, sourceHeader, &source))
            return;
        pair = DepthPairOf(destination, source);
        // An 8-bit image whose block lacks its colour table cannot take part.
        if (pair == DepthPair::Same8 && (!destinationHeader.ColorTable() || !sourceHeader.ColorTable()))
            pair = DepthPair::Refused;
        if (pair == DepthPair::Convert24From8 && !sourceHeader.ColorTable()) pair = DepthPair::Refused;
    }
};

}  // namespace

void DibCopy(DibImage* destination, DibImage* source, int32_t x, int32_t y, WORD key) {
    if (!destination || !source) return;
    TransferImages images(destination, source);
    if (images.pair == DepthPair::Refused) return;

    if (images.pair == DepthPair::Same8) {
        memmove(images.destinationHeader.ColorTable(), images.sourceHeader.ColorTable(), dib::kColorTableBytes);
        if (destination->palette && destination->ownsPalette) delete destination->palette;
        destination->palette = DibPaletteFromHeader(images.sourceHeader.Header());
        destination->ownsPalette = 1;
    }

    // The whole source with its top-left pixel at (x, y); a source taller or
    // wider than the room there loses its bottom rows or right columns.
    dib::TransferArea area = dib::ClipTransfer(0, 0, x, y, images.source.width, images.source.height,
                                               images.source.width, images.source.height,
                                               images.destination.width, images.destination.height);
    TransferPixels(images.pair, images.destination, images.source, images.sourceHeader.ColorTable(), area, key != 0);
}

void DibBlit(DibImage* destination, DibImage* source, int32_t x, int32_t y, SourceRect* sourceRect, WORD key) {
    if (!destination || !source) return;
    TransferImages images(destination, source);
    if (images.pair == DepthPair::Refused) return;

    // An 8-bit destination always carries the table of the last picture drawn onto it.
    if (images.pair == DepthPair::Same8)
        memmove(images.destinationHeader.ColorTable(), images.sourceHeader.ColorTable(), dib::kColorTableBytes);
    if (!sourceRect) return;

    if (sourceRect->right == -1) sourceRect->right = images.source.width;
    if (sourceRect->bottom == -1) sourceRect->bottom = images.source.height;

    // Parts of the rectangle outside the source, and parts that would land
    // outside the destination, are left out; the rest lands where it would
    // have. The caller's record keeps the rectangle it asked for.
    int64_t width = int64_t(sourceRect->right) - sourceRect->left;
    int64_t height = int64_t(sourceRect->bottom) - sourceRect->top;
    dib::TransferArea area = dib::ClipTransfer(sourceRect->left, sourceRect->top, x, y, width, height,
                                               images.source.width, images.source.height,
                                               images.destination.width, images.destination.height);
    TransferPixels(images.pair, images.destination, images.source, images.sourceHeader.ColorTable(), area, key != 0);
}
