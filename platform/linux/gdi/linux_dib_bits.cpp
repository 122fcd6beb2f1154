// GetDIBits: a bitmap's pixels as a DIB of 1, 4, 8 or 24 bits per pixel,
// rows bottom-up and padded to 4 bytes, the colour table taken from the
// palette selected into the context. Indexed results hold the nearest colour
// of that table; true-colour results the bitmap's colours.
#include <algorithm>
#include <climits>
#include <cstring>

#include "linux_packed_pixels.h"
#include "linux_screen.h"

using namespace lumo;

namespace {

bool SameColor(const RGBQUAD& a, const RGBQUAD& b) {
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

RGBQUAD ToQuad(const PALETTEENTRY& entry) { return RGBQUAD{entry.peBlue, entry.peGreen, entry.peRed, 0}; }

// The colour table of a DIB of `bitCount` bits read through `handle`.
std::vector<RGBQUAD> TableFromPalette(HPALETTE handle, WORD bitCount) {
    std::vector<RGBQUAD> table(size_t(1) << bitCount, RGBQUAD{0, 0, 0, 0});
    const PaletteObject* palette = FindPalette(handle);
    if (!palette) palette = FindPalette(DefaultPalette());
    const std::vector<PALETTEENTRY>& entries = palette->entries;
    // As on Windows, the stock palette's 20 static colours go to both ends of
    // an 8-bit table, and 4- and 1-bit tables get the standard 16 colours or
    // black and white.
    if (palette->stock) {
        if (bitCount == 8) {
            std::transform(entries.begin(), entries.begin() + 10, table.begin(), ToQuad);
            std::transform(entries.begin() + 10, entries.begin() + 20, table.begin() + 246, ToQuad);
        } else if (bitCount == 4) {
            std::transform(std::begin(kStandard16Colors), std::end(kStandard16Colors), table.begin(), ToQuad);
        } else {
            table[1] = RGBQUAD{255, 255, 255, 0};
        }
        return table;
    }
    std::transform(entries.begin(), entries.begin() + std::min(entries.size(), table.size()), table.begin(), ToQuad);
    return table;
}

// The colours behind a bitmap's indices: a DIB section's own table, or the device's colours.
std::vector<RGBQUAD> SourceTable(const BitmapObject& bitmap) {
    std::vector<RGBQUAD> table = bitmap.isDibSection ? bitmap.colorTable : DeviceColorTable(bitmap.bitsPerPixel);
    table.resize(size_t(1) << bitmap.bitsPerPixel, RGBQUAD{0, 0, 0, 0});
    return table;
}

unsigned NearestIndex(const std::vector<RGBQUAD>& table, const RGBQUAD& color) {
    unsigned best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i < table.size(); ++i) {
        int red = int(table[i].rgbRed) - color.rgbRed;
        int green = int(table[i].rgbGreen) - color.rgbGreen;
        int blue = int(table[i].rgbBlue) - color.rgbBlue;
        int distance = red * red + green * green + blue * blue;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = unsigned(i);
        }
    }
    return best;
}

// Nearest-colour look-ups for true-colour pixels, remembered in a small
// direct-mapped cache: a desktop picture repeats few colours.
class NearestColorCache {
public:
    explicit NearestColorCache(const std::vector<RGBQUAD>& table) : table_(table) {}

    unsigned Find(const RGBQUAD& color) {
        uint32_t key = uint32_t(color.rgbRed) << 16 | uint32_t(color.rgbGreen) << 8 | color.rgbBlue;
        Slot& slot = slots_[(key * 2654435761u) >> (32 - kSlotBits)];
        if (slot.key != key + kFilled) {
            slot.key = key + kFilled;
            slot.index = uint8_t(NearestIndex(table_, color));
        }
        return slot.index;
    }

private:
    static constexpr int kSlotBits = 12;
    static constexpr uint32_t kFilled = 1u << 24;
    struct Slot {
        uint32_t key = 0;
        uint8_t index = 0;
    };
    const std::vector<RGBQUAD>& table_;
    std::vector<Slot> slots_ = std::vector<Slot>(size_t(1) << kSlotBits);
};

uint8_t Expand5(unsigned value) { return uint8_t(value << 3 | value >> 2); }
uint8_t Expand6(unsigned value) { return uint8_t(value << 2 | value >> 4); }

// Converts rows of one bitmap into rows of a DIB of `bitCount` bits with the given table.
class RowConverter {
public:
    RowConverter(const BitmapObject& source, WORD bitCount, const std::vector<RGBQUAD>& table)
        : source_(source), bitCount_(bitCount), table_(table), nearest_(table_), colors_(size_t(source.width)) {
        if (source.bitsPerPixel <= 8) sourceTable_ = SourceTable(source);
        // An index whose colour the table holds at the same place stays as it is,
        // so a picture read with its own palette keeps its indices.
        if (source.bitsPerPixel <= 8 && bitCount <= 8) {
            for (size_t i = 0; i < sourceTable_.size(); ++i) {
                bool same = i < table_.size() && SameColor(table_[i], sourceTable_[i]);
                indexMap_.push_back(uint8_t(same ? i : NearestIndex(table_, sourceTable_[i])));
            }
        }
    }

    // `out` is one zeroed DIB row; `width` pixels fit both it and the source row.
    void Convert(const uint8_t* row, int width, uint8_t* out) {
        if (!indexMap_.empty()) {
            for (int x = 0; x < width; ++x)
                WritePackedIndex(out, x, bitCount_, indexMap_[ReadPackedIndex(row, x, source_.bitsPerPixel)]);
            return;
        }
        if (bitCount_ == 24 && source_.bitsPerPixel == 32) {
            // The screen's usual format: drop the unused byte, in one pass.
            for (int x = 0; x < width; ++x) memcpy(out + 3 * x, row + 4 * x, 3);
            return;
        }
        Decode(row, width);
        if (bitCount_ == 24) {
            for (int x = 0; x < width; ++x) {
                out[3 * x] = colors_[x].rgbBlue;
                out[3 * x + 1] = colors_[x].rgbGreen;
                out[3 * x + 2] = colors_[x].rgbRed;
            }
            return;
        }
        for (int x = 0; x < width; ++x) WritePackedIndex(out, x, bitCount_, nearest_.Find(colors_[x]));
    }

private:
    // One source row into colours_, in the source's own format.
    void Decode(const uint8_t* row, int width) {
        RGBQUAD* colors = colors_.data();
        switch (source_.bitsPerPixel) {
            case 32:
                for (int x = 0; x < width; ++x) colors[x] = RGBQUAD{row[4 * x], row[4 * x + 1], row[4 * x + 2], 0};
                break;
            case 24:
                for (int x = 0; x < width; ++x) colors[x] = RGBQUAD{row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
                break;
            case 16:
                // Device bitmaps hold 5-6-5 pixels; 16-bit DIB sections 5-5-5.
                for (int x = 0; x < width; ++x) {
                    unsigned pixel = row[2 * x] | unsigned(row[2 * x + 1]) << 8;
                    colors[x] = source_.isDibSection
                                    ? RGBQUAD{Expand5(pixel & 31), Expand5((pixel >> 5) & 31), Expand5((pixel >> 10) & 31), 0}
                                    : RGBQUAD{Expand5(pixel & 31), Expand6((pixel >> 5) & 63), Expand5(pixel >> 11), 0};
                }
                break;
            default:
                for (int x = 0; x < width; ++x) colors[x] = sourceTable_[ReadPackedIndex(row, x, source_.bitsPerPixel)];
        }
    }

    const BitmapObject& source_;
    WORD bitCount_;
    const std::vector<RGBQUAD>& table_;
    NearestColorCache nearest_;
    std::vector<RGBQUAD> sourceTable_;
    std::vector<uint8_t> indexMap_;  // source index to DIB index, for indexed to indexed
    std::vector<RGBQUAD> colors_;    // one decoded row
};

const uint8_t* PictureRow(const BitmapObject& bitmap, LONG y) {
    size_t stored = size_t(bitmap.bottomUp ? bitmap.height - 1 - y : y);
    return bitmap.pixels.get() + stored * bitmap.stride;
}

}  // namespace

int GetDIBits(HDC dcHandle, HBITMAP bitmapHandle, UINT startScan, UINT scanLines, LPVOID bits, LPBITMAPINFO info,
              UINT usage) {
    DeviceContext* dc = FindDc(dcHandle);
    const BitmapObject* bitmap = FindBitmap(bitmapHandle);
    if (!dc || !bitmap || !info || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& header = info->bmiHeader;
    WORD bitCount = header.biBitCount;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB) return 0;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return 0;
    if (header.biHeight == INT32_MIN) return 0;
    LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    size_t stride = DibStride(header.biWidth, bitCount);
    uint64_t imageBytes = uint64_t(stride) * uint64_t(height);
    if (stride == 0 || height == 0 || imageBytes > 0xFFFFFFFFu) return 0;

    header.biSizeImage = DWORD(imageBytes);
    std::vector<RGBQUAD> table;
    if (bitCount <= 8) {
        table = TableFromPalette(dc->palette, bitCount);
        size_t written = table.size();
        if (header.biClrUsed != 0 && header.biClrUsed < written) written = header.biClrUsed;
        memcpy(reinterpret_cast<BYTE*>(info) + header.biSize, table.data(), written * sizeof(RGBQUAD));
    }
    // As on Windows, without a pixel buffer only the header and the colour table are filled in.
    if (!bits) return TRUE;

    RowConverter converter(*bitmap, bitCount, table);
    int width = int(std::min(header.biWidth, bitmap->width));
    uint64_t end = std::min<uint64_t>(uint64_t(startScan) + scanLines, uint64_t(height));
    int copied = 0;
    // As on Windows, scan lines count from the bottom of a bottom-up DIB.
    for (uint64_t scan = startScan; scan < end; ++scan) {
        uint8_t* out = static_cast<uint8_t*>(bits) + size_t(scan - startScan) * stride;
        memset(out, 0, stride);
        LONG pictureRow = header.biHeight > 0 ? LONG(uint64_t(height) - 1 - scan) : LONG(scan);
        if (pictureRow >= bitmap->height) continue;
        converter.Convert(PictureRow(*bitmap, pictureRow), width, out);
        ++copied;
    }
    return copied;
}
