// The palette rule: a logical palette built from an image's colour table.
#include <cstdint>
#include <cstring>
#include <new>

#include "dib/dib.h"

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "palette words assume little-endian memory");

// The 20 static colours sit at both ends of every table; they map onto the
// display's static colours, while the middle entries ask for slots of their own.
BYTE PaletteFlagsFor(size_t index) { return (index < 10 || index >= 246) ? 0 : PC_NOCOLLAPSE; }

}  // namespace

CPalette* DibPaletteFromHeader(const BITMAPINFOHEADER* header) {
    WORD count = DibColorCount(header);
    if (count == 0) return nullptr;
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(header) + LOWORD(header->biSize));

    size_t bytes = sizeof(LOGPALETTE) + (count - 1) * sizeof(PALETTEENTRY);
    auto* logical = static_cast<LOGPALETTE*>(LocalAlloc(LMEM_ZEROINIT, bytes));
    if (!logical) return nullptr;
    logical->palVersion = 0x300;
    logical->palNumEntries = count;
    // Whole four-byte entries: one read and one write each, where byte by
    // byte the sanitizers would check seven accesses.
    BYTE* entries = reinterpret_cast<BYTE*>(logical->palPalEntry);  // the block holds `count` of them
    for (size_t i = 0; i < count; ++i) {
        uint32_t quad;  // blue, green, red, reserved from the low byte up
        memcpy(&quad, &table[i], sizeof(quad));
        const uint32_t entry = (quad >> 16 & 0xFF) | (quad & 0xFF00) | (quad & 0xFF) << 16 |
                               uint32_t(PaletteFlagsFor(i)) << 24;  // red, green, blue, flags
        memcpy(entries + i * sizeof(PALETTEENTRY), &entry, sizeof(entry));
    }

    auto* palette = new (std::nothrow) CPalette;
    if (palette) palette->Attach(CreatePalette(logical));  // a refused palette leaves the object empty
    LocalFree(logical);
    return palette;
}
