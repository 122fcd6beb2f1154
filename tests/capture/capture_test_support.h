// Helpers of the capture tests: device bitmaps with known pixels, a device
// bitmap standing in for the screen, a locked view of a packed DIB block and
// a count of live platform objects for leak checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/linux/testing.h"
#include "platform/win32.h"

namespace capture_test {

// A device pixel: an index for 1, 4 and 8 bits, 0xRRGGBB otherwise.
using PixelAt = std::function<uint32_t(int x, int y)>;

inline void PutDevicePixel(std::vector<uint8_t>& bits, size_t stride, int x, int y, int bitsPerPixel, uint32_t value) {
    uint8_t* row = bits.data() + size_t(y) * stride;
    uint8_t red = uint8_t(value >> 16), green = uint8_t(value >> 8), blue = uint8_t(value);
    switch (bitsPerPixel) {
        case 1:
            row[x / 8] = uint8_t(row[x / 8] | ((value & 1) << (7 - x % 8)));
            break;
        case 4:
            row[x / 2] = uint8_t(row[x / 2] | ((value & 15) << (x % 2 ? 0 : 4)));
            break;
        case 8:
            row[x] = uint8_t(value);
            break;
        case 16: {
            unsigned packed = unsigned(red >> 3) << 11 | unsigned(green >> 2) << 5 | unsigned(blue >> 3);
            row[2 * x] = uint8_t(packed);
            row[2 * x + 1] = uint8_t(packed >> 8);
            break;
        }
        default: {
            uint8_t* out = row + size_t(x) * size_t(bitsPerPixel / 8);
            out[0] = blue;
            out[1] = green;
            out[2] = red;
        }
    }
}

// A device bitmap (CreateBitmap) whose pixel at (x, y) is pixel(x, y).
inline HBITMAP MakeDeviceBitmap(int width, int height, int bitsPerPixel, const PixelAt& pixel) {
    size_t stride = (size_t(width) * size_t(bitsPerPixel) + 15) / 16 * 2;
    std::vector<uint8_t> bits(stride * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) PutDevicePixel(bits, stride, x, y, bitsPerPixel, pixel(x, y));
    return CreateBitmap(width, height, 1, UINT(bitsPerPixel), bits.data());
}

// A device bitmap standing in for the screen while the object lives.
class ScopedScreen {
public:
    ScopedScreen(int width, int height, int bitsPerPixel, const PixelAt& pixel,
                 const std::vector<PALETTEENTRY>& systemPalette = {})
        : picture_(MakeDeviceBitmap(width, height, bitsPerPixel, pixel)) {
        lumo::SimulateScreenForTest(picture_, systemPalette);
    }
    ~ScopedScreen() {
        lumo::SimulateScreenForTest(nullptr);
        DeleteObject(picture_);
    }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;

private:
    HBITMAP picture_;
};

// A packed DIB block, locked while the view lives and freed with it.
class PackedDibView {
public:
    explicit PackedDibView(HGLOBAL block) : block_(block) {
        if (block_) header_ = static_cast<const BITMAPINFOHEADER*>(GlobalLock(block_));
    }
    ~PackedDibView() {
        if (header_) GlobalUnlock(block_);
        if (block_) GlobalFree(block_);
    }
    PackedDibView(const PackedDibView&) = delete;
    PackedDibView& operator=(const PackedDibView&) = delete;

    bool valid() const { return header_ != nullptr; }
    const BITMAPINFOHEADER& header() const { return *header_; }
    size_t blockSize() const { return GlobalSize(block_); }
    const RGBQUAD* table() const {
        return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(header_) + sizeof(BITMAPINFOHEADER));
    }
    size_t tableEntries() const {
        return header_->biClrUsed ? header_->biClrUsed : header_->biBitCount <= 8 ? size_t(1) << header_->biBitCount : 0;
    }
    size_t pixelOffset() const { return sizeof(BITMAPINFOHEADER) + tableEntries() * sizeof(RGBQUAD); }
    size_t stride() const { return (size_t(header_->biBitCount) * size_t(header_->biWidth) + 31) / 32 * 4; }
    // Picture row y (top-down) of the bottom-up pixel rows.
    const uint8_t* row(int y) const {
        return reinterpret_cast<const uint8_t*>(header_) + pixelOffset() + size_t(header_->biHeight - 1 - y) * stride();
    }
    uint32_t Rgb(int x, int y) const {
        const uint8_t* pixel = row(y) + 3 * x;
        return uint32_t(pixel[2]) << 16 | uint32_t(pixel[1]) << 8 | pixel[0];
    }
    unsigned Index(int x, int y) const {
        const uint8_t* r = row(y);
        switch (header_->biBitCount) {
            case 1:
                return (r[x / 8] >> (7 - x % 8)) & 1;
            case 4:
                return x % 2 ? r[x / 2] & 15 : r[x / 2] >> 4;
            default:
                return r[x];
        }
    }

private:
    HGLOBAL block_;
    const BITMAPINFOHEADER* header_ = nullptr;
};

// Bitmaps, palettes, contexts and memory blocks alive in the platform layer.
inline size_t LiveObjects() { return lumo::LiveGdiObjectCount() + lumo::Gdi().globals.LiveCount(); }

inline uint32_t RgbOf(const RGBQUAD& quad) {
    return uint32_t(quad.rgbRed) << 16 | uint32_t(quad.rgbGreen) << 8 | quad.rgbBlue;
}
inline uint32_t RgbOf(const PALETTEENTRY& entry) {
    return uint32_t(entry.peRed) << 16 | uint32_t(entry.peGreen) << 8 | entry.peBlue;
}

// The tests in memory use no X server, whatever $DISPLAY says.
class NoDisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override { unsetenv("DISPLAY"); }
};

}  // namespace capture_test
