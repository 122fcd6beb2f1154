// Helpers of the scene preparation tests: reading a scene image's header,
// colour table and pixels, and a sprite frame with a known colour table.
#pragma once

#include <cstring>
#include <vector>

#include "capture_test_support.h"
#include "dib/dib.h"

namespace capture_test {

struct ImageFacts {
    LONG width = 0, height = 0;
    WORD bitCount = 0;
    std::vector<RGBQUAD> table;
    size_t stride = 0;
};

inline ImageFacts FactsOf(DibImage* image) {
    ImageFacts facts;
    auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(image->headerBlock));
    if (!header) return facts;
    facts.width = header->biWidth;
    facts.height = header->biHeight;
    facts.bitCount = header->biBitCount;
    facts.stride = (size_t(facts.bitCount) * size_t(facts.width) + 31) / 32 * 4;
    if (facts.bitCount == 8) {
        const auto* table = reinterpret_cast<const RGBQUAD*>(header + 1);
        facts.table.assign(table, table + 256);
    }
    GlobalUnlock(image->headerBlock);
    return facts;
}

// Picture row y (top-down) of an image's bottom-up pixel memory.
inline const uint8_t* ImageRow(DibImage* image, const ImageFacts& facts, int y) {
    return image->bits + size_t(facts.height - 1 - y) * facts.stride;
}

inline uint32_t ImageRgb(DibImage* image, const ImageFacts& facts, int x, int y) {
    const uint8_t* pixel = ImageRow(image, facts, y) + 3 * x;
    return uint32_t(pixel[2]) << 16 | uint32_t(pixel[1]) << 8 | pixel[0];
}

// True when every pixel of an 8-bit image is `index`.
inline bool AllIndex(DibImage* image, BYTE index) {
    ImageFacts facts = FactsOf(image);
    for (int y = 0; y < facts.height; ++y)
        for (int x = 0; x < facts.width; ++x)
            if (ImageRow(image, facts, y)[x] != index) return false;
    return true;
}

// The clean background as the window holds it right after preparation:
// the scene's size, depth and pixels.
inline void ExpectSameImage(DibImage* clean, DibImage* scene) {
    ASSERT_NE(clean, nullptr);
    ASSERT_NE(scene, nullptr);
    ImageFacts a = FactsOf(clean), b = FactsOf(scene);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    ASSERT_EQ(a.bitCount, b.bitCount);
    for (int y = 0; y < a.height; ++y)
        ASSERT_EQ(memcmp(ImageRow(clean, a, y), ImageRow(scene, b, y), size_t(a.width) * a.bitCount / 8), 0) << "row " << y;
}

// A sprite frame stand-in: an 8-bit image whose entry i is red i, green
// 255 - i, blue i / 3, apart from teal kept at index 6.
inline RGBQUAD FrameColor(int i) {
    if (i == 6) return RGBQUAD{128, 128, 0, 0};
    return RGBQUAD{uint8_t(i / 3), uint8_t(255 - i), uint8_t(i), 0};
}

inline DibImage* MakeFrame() {
    DibImage* frame = DibCreate(170, 219, 0);
    if (!frame) return nullptr;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(frame->headerBlock));
    auto* table = reinterpret_cast<RGBQUAD*>(header + 1);
    for (int i = 0; i < 256; ++i) table[i] = FrameColor(i);
    GlobalUnlock(frame->headerBlock);
    return frame;
}

inline void ExpectFrameColors(const std::vector<RGBQUAD>& table) {
    ASSERT_EQ(table.size(), 256u);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(RgbOf(table[size_t(i)]), RgbOf(FrameColor(i))) << i;
}

}  // namespace capture_test
