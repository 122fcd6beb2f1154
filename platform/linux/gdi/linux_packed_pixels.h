// Pixels of 1, 4 and 8 bits packed into bytes, the leftmost pixel in the
// high bits, as in DIBs and device bitmaps.
#pragma once

#include <cstdint>

namespace lumo {

inline unsigned ReadPackedIndex(const uint8_t* row, int x, int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1u;
        case 4:
            return (x & 1) ? row[x >> 1] & 0x0Fu : row[x >> 1] >> 4;
        default:
            return row[x];
    }
}

inline void WritePackedIndex(uint8_t* row, int x, int bitsPerPixel, unsigned index) {
    switch (bitsPerPixel) {
        case 1: {
            uint8_t bit = uint8_t(0x80u >> (x & 7));
            row[x >> 3] = uint8_t((row[x >> 3] & ~bit) | ((index & 1u) ? bit : 0));
            break;
        }
        case 4:
            row[x >> 1] = (x & 1) ? uint8_t((row[x >> 1] & 0xF0u) | (index & 0x0Fu))
                                  : uint8_t((row[x >> 1] & 0x0Fu) | ((index & 0x0Fu) << 4));
            break;
        default:
            row[x] = uint8_t(index);
    }
}

}  // namespace lumo
