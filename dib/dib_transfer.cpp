// Whole-image copy and rectangle transfer between images, with the colour
// key: one row loop per depth pair (24 from 24, 24 from 8, 8 from 8).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dib/dib.h"
#include "dib/dib_clip.h"
#include "dib/dib_layout.h"
#include "dib/dib_vector_rows.h"
#include "dib/dib_words.h"

namespace {

// Pixel groups are packed into and out of 64-bit words, which puts the
// first pixel byte in the low bits: that holds on every target we build.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words assume little-endian memory");

// One 24-bit colour per index, taken from a source colour table once per
// call: blue in the low byte, then green and red, as they lie in a row.
struct ColorLookup {
    uint32_t bgr0[256];
};

// Four entries at a time; each word is blue, green, red, reserved from the
// low byte up, and only the reserved byte is cleared.
void BuildLookup(const RGBQUAD* table, ColorLookup* lookup) {
    static_assert(sizeof(lookup->bgr0) % sizeof(dib::Words4) == 0, "the lookup is whole groups of four");
    for (size_t i = 0; i < 256; i += 4) {
        dib::Words4 quads;
        memcpy(&quads, &table[i], sizeof(quads));
        quads &= 0xFFFFFF;
        memcpy(&lookup->bgr0[i], &quads, sizeof(quads));
    }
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

uint64_t Load64(const BYTE* bytes) {
    uint64_t word;
    memcpy(&word, bytes, 8);
    return word;
}

void Store64(BYTE* bytes, uint64_t word) { memcpy(bytes, &word, 8); }

uint32_t Load32(const BYTE* bytes) {
    uint32_t word;
    memcpy(&word, bytes, 4);
    return word;
}

constexpr uint64_t kEveryByte = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// 0xFF in each byte of eight indices that is not the key index, 0 in each
// byte that is. Exact for every byte (no borrow runs between bytes).
uint64_t OpaqueBytes(uint64_t indices) {
    uint64_t differs = indices ^ (kEveryByte * kKeyIndex);
    uint64_t low7 = differs & ~kHighBits;
    uint64_t nonzero = ((low7 + ~kHighBits) | differs) & kHighBits;
    return (nonzero >> 7) * 0xFF;
}

// Eight indices at a time: a group of key pixels only is left alone (most
// of a sprite), a group without any is stored whole, and the rest is
// merged with the destination's own bytes. Overlapping rows of one image
// go pixel by pixel, so each pixel reads what the one before it left.
void KeyedRow8From8(BYTE* to, const BYTE* from, int32_t width) {
    const size_t count = size_t(width);
    const uintptr_t toStart = reinterpret_cast<uintptr_t>(to);
    const uintptr_t fromStart = reinterpret_cast<uintptr_t>(from);
    const bool apart = toStart + count <= fromStart || fromStart + count <= toStart;
    size_t i = 0;
    if (apart) {
        i = dib::KeyedGroups8WithVectors(to, from, count);
        for (; i + 8 <= count; i += 8) {
            const uint64_t indices = Load64(from + i);
            const uint64_t opaque = OpaqueBytes(indices);
            if (opaque == 0) continue;
            if (opaque == ~uint64_t(0)) {
                Store64(to + i, indices);
            } else {
                Store64(to + i, (indices & opaque) | (Load64(to + i) & ~opaque));
            }
        }
    }
    for (; i < count; ++i) {
        const BYTE index = from[i];
        if (index != kKeyIndex) to[i] = index;
    }
}

// Pixels go eight at a time: one load of their indices and whole words in
// and out, so a mostly transparent sprite costs little per pixel.
constexpr size_t kGroup = 8;

// The three words that eight 3-byte pixels fill, pixel k being the low
// three bytes of pixelOf(k). Kept in registers (no arrays), so that under
// AddressSanitizer only the loads and stores of pixel memory are checked.
struct GroupWords {
    uint64_t low, middle, high;
};

template <typename PixelOf>
[[gnu::always_inline]] inline GroupWords PackGroup(PixelOf pixelOf) {
    const uint64_t p0 = pixelOf(0), p1 = pixelOf(1), p2 = pixelOf(2), p3 = pixelOf(3);
    const uint64_t p4 = pixelOf(4), p5 = pixelOf(5), p6 = pixelOf(6), p7 = pixelOf(7);
    return {p0 | p1 << 24 | p2 << 48, p2 >> 16 | p3 << 8 | p4 << 32 | p5 << 56, p5 >> 8 | p6 << 16 | p7 << 40};
}

[[gnu::always_inline]] inline uint64_t ByteOf(uint64_t word, int k) { return (word >> (8 * k)) & 0xFF; }

// Eight pixels converted through the lookup; where opaque has a zero byte
// (a key pixel) the row keeps the pixel it had.
[[gnu::always_inline]] inline void ConvertGroup(BYTE* to, uint64_t indices, uint64_t opaque,
                                                const ColorLookup& lookup) {
    const GroupWords colors = PackGroup([&](int k) { return uint64_t(lookup.bgr0[ByteOf(indices, k)]); });
    if (opaque == ~uint64_t(0)) {
        Store64(to, colors.low);
        Store64(to + 8, colors.middle);
        Store64(to + 16, colors.high);
        return;
    }
    const GroupWords keep = PackGroup([&](int k) { return ByteOf(opaque, k) * 0x010101; });
    Store64(to, (colors.low & keep.low) | (Load64(to) & ~keep.low));
    Store64(to + 8, (colors.middle & keep.middle) | (Load64(to + 8) & ~keep.middle));
    Store64(to + 16, (colors.high & keep.high) | (Load64(to + 16) & ~keep.high));
}

void ConvertPixel(BYTE* to, BYTE index, const ColorLookup& lookup) {
    memcpy(to, &lookup.bgr0[index], 3);  // the word's first three bytes
}

// Eight pixels whose indices are loaded; a group of key pixels only is
// passed over (sprites are mostly background).
template <bool kKeyed>
[[gnu::always_inline]] inline void ConvertIndices(BYTE* to, uint64_t indices, const ColorLookup& lookup) {
    const uint64_t opaque = kKeyed ? OpaqueBytes(indices) : ~uint64_t(0);
    if (opaque != 0) ConvertGroup(to, indices, opaque, lookup);
}

// A row's first or last eight pixels, on any alignment.
template <bool kKeyed>
void ConvertEndGroup(BYTE* to, const BYTE* from, const ColorLookup& lookup) {
    if (!dib::ConvertGroupWithVectors(to, from, lookup.bgr0, kKeyed)) ConvertIndices<kKeyed>(to, Load64(from), lookup);
}

// Kept out of the row loop that calls it: inlined there, its counters no
// longer fit in registers and every group pays for spills. Between the
// row's first and last eight pixels, each taken as one group, the groups
// start on 8-byte boundaries of the source, so that their indices are one
// aligned load (which the sanitizers check once). The end groups may
// overlap the others: source and destination are different images, and a
// pixel drawn twice comes out the same.
template <bool kKeyed>
[[gnu::noinline]] void ConvertRow24From8(BYTE* to, const BYTE* from, int32_t width, const ColorLookup& lookup) {
    const size_t count = size_t(width);  // unsigned, so the sanitizers need not watch the counter
    if (count < kGroup) {
        for (size_t i = 0; i < count; ++i) {
            if (!kKeyed || from[i] != kKeyIndex) ConvertPixel(to + 3 * i, from[i], lookup);
        }
        return;
    }
    size_t i = (kGroup - reinterpret_cast<uintptr_t>(from) % kGroup) % kGroup;
    if (i != 0) ConvertEndGroup<kKeyed>(to, from, lookup);
    i += dib::ConvertGroupsWithVectors(to + 3 * i, from + i, count - i, lookup.bgr0, kKeyed);
    for (; i + kGroup <= count; i += kGroup) {
        const BYTE* aligned = static_cast<const BYTE*>(__builtin_assume_aligned(from + i, kGroup));
        ConvertIndices<kKeyed>(to + 3 * i, Load64(aligned), lookup);
    }
    if (i < count) ConvertEndGroup<kKeyed>(to + 3 * (count - kGroup), from + count - kGroup, lookup);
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
    if (area.height <= 0) return;
    // Picture rows run bottom-up in memory: each next one lies a stride lower.
    BYTE* to = destination.PictureRow(area.destinationY) + size_t(area.destinationX) * destination.BytesPerPixel();
    const BYTE* from = source.PictureRow(area.sourceY) + size_t(area.sourceX) * source.BytesPerPixel();
    for (int32_t row = 0;;) {
        rowOperation(to, from);
        if (++row == area.height) break;
        to -= destination.stride;
        from -= source.stride;
    }
}

// Whole rows of two images with the same layout lie back to back in both.
// When the padding between them already agrees, copying them as one block
// changes exactly the bytes a row-by-row copy would, in one call instead of
// one per row.
bool CopyWholeRows(const dib::PixelLayout& destination, const dib::PixelLayout& source,
                   const dib::TransferArea& area) {
    if (area.sourceX != 0 || area.destinationX != 0 || area.width != destination.width ||
        area.width != source.width || destination.stride != source.stride || area.height < 2)
        return false;
    const size_t rowBytes = size_t(area.width) * size_t(source.BytesPerPixel());
    const size_t stride = source.stride;
    // Picture rows run bottom-up in memory: the area's last row is stored first.
    const int32_t lastRow = area.height - 1;
    BYTE* to = destination.PictureRow(area.destinationY + lastRow);
    const BYTE* from = source.PictureRow(area.sourceY + lastRow);
    // Rows are padded to four bytes, so a row's padding lies in the last
    // four bytes of its stride, in the high bytes of that word.
    const size_t paddingBytes = stride - rowBytes;
    if (paddingBytes != 0) {
        const uint32_t paddingMask = ~uint32_t(0) << (8 * (4 - paddingBytes));
        for (int32_t row = 0; row < lastRow; ++row) {
            const size_t lastWord = size_t(row + 1) * stride - 4;
            if ((Load32(to + lastWord) ^ Load32(from + lastWord)) & paddingMask) return false;
        }
    }
    CopyRow(to, from, size_t(lastRow) * stride + rowBytes);
    return true;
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
            else if (!CopyWholeRows(destination, source, area))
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
