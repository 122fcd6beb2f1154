// .ico and .cur encoders (see icon_writer.h).
#include "icon_writer.h"

namespace artgen {

namespace {

// Encodes a single 32x32 image as an icon or a cursor in a byte buffer. Both encoders compute
// their sizes first, because PutDirectory and PutInfoHeader write them ahead of the data. Colours,
// XOR rows and AND rows then follow in that order. Nothing is patched afterwards, so a change to
// the rows or the colour count must also be made in the size sums.
constexpr int kSize = 32;
constexpr uint32_t kMaskRowBytes = 4;  // 32 bits, already a multiple of four bytes

void PutDirectory(Bytes& out, uint16_t type, uint8_t colorCount, uint16_t planesOrHotX,
                  uint16_t bitsOrHotY, uint32_t imageBytes) {
    Put16(out, 0);
    Put16(out, type);
    Put16(out, 1);
    Put8(out, kSize);
    Put8(out, kSize);
    Put8(out, colorCount);
    Put8(out, 0);
    Put16(out, planesOrHotX);
    Put16(out, bitsOrHotY);
    Put32(out, imageBytes);
    Put32(out, 6 + 16);  // the image follows the one directory entry
}

void PutInfoHeader(Bytes& out, uint16_t bitCount, uint32_t imageBytes) {
    Put32(out, 40);
    Put32(out, kSize);
    Put32(out, kSize * 2);  // colour image and mask together
    Put16(out, 1);
    Put16(out, bitCount);
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
}

void PutColor(Bytes& out, Rgb c) {
    Put8(out, c.b);
    Put8(out, c.g);
    Put8(out, c.r);
    Put8(out, 0);
}

}  // namespace

Bytes EncodeIcon16(const Canvas& picture32, const std::array<Rgb, 16>& colors) {
    const uint32_t xorRowBytes = kSize / 2;
    // A row takes 16 bytes of 4-bit pixels and 4 mask bytes, so this is 20 * 32 = 640 and
    // imageBytes is 40 + 64 + 640 = 744.
    const uint32_t pixelBytes = (xorRowBytes + kMaskRowBytes) * kSize;
    const uint32_t imageBytes = 40 + 16 * 4 + pixelBytes;
    Bytes out;
    PutDirectory(out, 1, 16, 1, 4, imageBytes);
    PutInfoHeader(out, 4, pixelBytes);
    for (const Rgb& c : colors) PutColor(out, c);
    auto index = [&](int x, int y) -> uint8_t {
        uint8_t v = picture32.Get(x, y);
        // The key test comes before the cut to four bits, so a palette index equal to kKey cannot
        // be drawn as a colour.
        return v == kKey ? 0 : (v & 0x0F);
    };
    // The left pixel of each pair takes the high four bits: indices 3 and 10 give 0x3A.
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; x += 2) Put8(out, static_cast<uint8_t>(index(x, y) << 4 | index(x + 1, y)));
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; x += 8) {
            uint8_t bits = 0;
            // The leftmost pixel is the highest bit, so a key pixel at b = 2 sets 0x20.
            for (int b = 0; b < 8; ++b)
                if (picture32.Get(x + b, y) == kKey) bits |= static_cast<uint8_t>(0x80 >> b);
            Put8(out, bits);
        }
    return out;
}

Bytes EncodeBlankCursor() {
    // Both images use one bit per pixel: 4 * 32 * 2 = 256 bytes, making imageBytes 40 + 8 + 256 =
    // 304.
    const uint32_t pixelBytes = kMaskRowBytes * kSize * 2;
    const uint32_t imageBytes = 40 + 2 * 4 + pixelBytes;
    Bytes out;
    PutDirectory(out, 2, 2, 0, 0, imageBytes);  // planes and bit count hold the hot spot
    PutInfoHeader(out, 1, pixelBytes);
    PutColor(out, {0, 0, 0});
    PutColor(out, {255, 255, 255});
    for (uint32_t i = 0; i < kMaskRowBytes * kSize; ++i) Put8(out, 0x00);  // XOR: nothing drawn
    for (uint32_t i = 0; i < kMaskRowBytes * kSize; ++i) Put8(out, 0xFF);  // AND: screen kept
    return out;
}

}  // namespace artgen
