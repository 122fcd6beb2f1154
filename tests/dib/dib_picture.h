// A test's own copy of an image (pixel bytes with padding, and colour
// table), and the pixel-by-pixel model of what a transfer must produce.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "dib_test_support.h"

namespace dibtest {

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    int bitCount = 0;
    size_t stride = 0;
    std::vector<BYTE> bytes;
    std::vector<RGBQUAD> table;  // 8-bit pictures only

    size_t Offset(int64_t x, int64_t y) const {
        return size_t(height - 1 - y) * stride + size_t(x) * size_t(bitCount / 8);
    }
    bool operator==(const Picture& other) const { return bytes == other.bytes; }
};

// Names the first byte that differs instead of dumping the record.
inline void PrintTo(const Picture& picture, std::ostream* out) {
    *out << picture.width << "x" << picture.height << "x" << picture.bitCount << " bytes:";
    size_t shown = picture.bytes.size() < 48 ? picture.bytes.size() : 48;
    for (size_t i = 0; i < shown; ++i) *out << " " << int(picture.bytes[i]);
    if (shown < picture.bytes.size()) *out << " ...";
}

inline Picture Capture(const DibImage* image) {
    Picture picture;
    BITMAPINFOHEADER header = Header(image);
    picture.width = header.biWidth;
    picture.height = header.biHeight;
    picture.bitCount = header.biBitCount;
    picture.stride = Stride(image);
    picture.bytes = PixelSnapshot(image);
    if (picture.bitCount == 8)
        for (size_t i = 0; i < 256; ++i) picture.table.push_back(ColorEntry(image, i));
    return picture;
}

// The model: destination pixel (dx, dy) receives the source pixel
// (left + dx - x, top + dy - y) when that pixel lies inside both the
// rectangle and the source; every other destination byte, padding included,
// keeps its value. With the key on, source index 8 keeps the destination
// pixel too.
inline Picture ExpectedTransfer(const Picture& destination, const Picture& source, int64_t x, int64_t y,
                                int64_t left, int64_t top, int64_t right, int64_t bottom, bool keyOn) {
    Picture result = destination;
    for (int64_t dy = 0; dy < destination.height; ++dy) {
        for (int64_t dx = 0; dx < destination.width; ++dx) {
            int64_t sx = left + (dx - x);
            int64_t sy = top + (dy - y);
            if (sx < left || sx >= right || sy < top || sy >= bottom) continue;
            if (sx < 0 || sx >= source.width || sy < 0 || sy >= source.height) continue;
            const BYTE* from = &source.bytes[source.Offset(sx, sy)];
            BYTE* to = &result.bytes[result.Offset(dx, dy)];
            if (source.bitCount == 24) {
                to[0] = from[0], to[1] = from[1], to[2] = from[2];
                continue;
            }
            if (keyOn && *from == 8) continue;
            if (destination.bitCount == 8) {
                *to = *from;
            } else {
                const RGBQUAD& color = source.table[*from];
                to[0] = color.rgbBlue, to[1] = color.rgbGreen, to[2] = color.rgbRed;
            }
        }
    }
    return result;
}

// Gives an 8-bit image a table whose every entry differs, so the colour a
// conversion picks shows which index and which table it used.
inline void FillDistinctTable(DibImage* image, BYTE seed) {
    for (size_t i = 0; i < 256; ++i) SetColorEntry(image, i, BYTE(i + seed), BYTE(255 - i), BYTE(i * 3 + seed));
}

// Pixels of an 8-bit image: a pattern in which every third pixel is the key index.
inline void FillIndicesWithKeys(DibImage* image, BYTE seed) {
    BITMAPINFOHEADER header = Header(image);
    int32_t n = 0;
    for (int32_t y = 0; y < header.biHeight; ++y)
        for (int32_t x = 0; x < header.biWidth; ++x, ++n) *PixelAt(image, x, y) = (n % 3 == 0) ? 8 : BYTE(seed + n);
}

}  // namespace dibtest
