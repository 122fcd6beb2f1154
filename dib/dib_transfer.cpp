// Whole-image copy and rectangle transfer between images, with the colour
// key: one row loop per depth pair (24 from 24, 24 from 8, 8 from 8).
#include <cstring>

#include "dib/dib.h"
#include "dib/dib_clip.h"
#include "dib/dib_layout.h"

namespace {

// One 24-bit colour per index, taken from a source colour table once per call.
struct ColorLookup {
    BYTE bgr[256][3];
};

void BuildLookup(const RGBQUAD* table, ColorLookup* lookup) {
    for (size_t i = 0; i < 256; ++i) {
        lookup->bgr[i][0] = table[i].rgbBlue;
        lookup->bgr[i][1] = table[i].rgbGreen;
        lookup->bgr[i][2] = table[i].rgbRed;
    }
}

// memmove rather than memcpy: source and destination may be the same image.
void CopyRow(BYTE* to, const BYTE* from, size_t bytes) { memmove(to, from, bytes); }

// Written as a select rather than a skipped store so the compiler can do
// many pixels at a time; a key pixel stores the destination's own value.
void KeyedRow8From8(BYTE* to, const BYTE* from, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        BYTE index = from[i];
        to[i] = index != kKeyIndex ? index : to[i];
    }
}

void ConvertRow24From8(BYTE* to, const BYTE* from, int32_t count, const ColorLookup& lookup) {
    for (int32_t i = 0; i < count; ++i) memcpy(to + 3 * i, lookup.bgr[from[i]], 3);
}

void KeyedConvertRow24From8(BYTE* to, const BYTE* from, int32_t count, const ColorLookup& lookup) {
    for (int32_t i = 0; i < count; ++i) {
        BYTE index = from[i];
        if (index != kKeyIndex) memcpy(to + 3 * i, lookup.bgr[index], 3);
    }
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
                           [&](BYTE* to, const BYTE* from) { KeyedConvertRow24From8(to, from, width, lookup); });
            else
                ForEachRow(destination, source, area,
                           [&](BYTE* to, const BYTE* from) { ConvertRow24From8(to, from, width, lookup); });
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
