// The palette rule: a logical palette built from an image's colour table.
#include <new>

#include "dib/dib.h"

namespace {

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
    PALETTEENTRY* entries = logical->palPalEntry;  // the block holds `count` of them
    for (size_t i = 0; i < count; ++i) {
        PALETTEENTRY& entry = entries[i];
        entry.peRed = table[i].rgbRed;
        entry.peGreen = table[i].rgbGreen;
        entry.peBlue = table[i].rgbBlue;
        entry.peFlags = PaletteFlagsFor(i);
    }

    auto* palette = new (std::nothrow) CPalette;
    if (palette) palette->Attach(CreatePalette(logical));  // a refused palette leaves the object empty
    LocalFree(logical);
    return palette;
}
