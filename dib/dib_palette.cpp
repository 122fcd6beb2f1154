// The palette rule: a logical palette built from an image's colour table.
#include <cstdint>
#include <cstring>
#include <new>

#include "dib/dib.h"
#include "dib/dib_words.h"

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "palette words assume little-endian memory");

// The 20 static colours sit at both ends of every table; they map onto the
// display's static colours, while the middle entries ask for slots of their own.
uint32_t PaletteFlagsFor(size_t index) { return (index < 10 || index >= 246) ? 0 : PC_NOCOLLAPSE; }

// A colour-table word (blue, green, red, reserved from the low byte up) to a
// palette entry word (red, green, blue, flags), in place, one word or four
// at a time.
template <typename Word>
void QuadToEntry(Word& word, const Word& flags) {
    word = (word >> 16 & 0xFF) | (word & 0xFF00) | (word & 0xFF) << 16 | flags << 24;
}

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
    // Four whole entries at a time: where byte by byte the sanitizers would
    // check 28 accesses, they check two.
    BYTE* entries = reinterpret_cast<BYTE*>(logical->palPalEntry);  // the block holds `count` of them
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const dib::Words4 flags = {PaletteFlagsFor(i), PaletteFlagsFor(i + 1), PaletteFlagsFor(i + 2),
                                   PaletteFlagsFor(i + 3)};
        dib::Words4 words;
        memcpy(&words, &table[i], sizeof(words));
        QuadToEntry(words, flags);
        memcpy(entries + i * sizeof(PALETTEENTRY), &words, sizeof(words));
    }
    for (; i < count; ++i) {
        uint32_t word;
        memcpy(&word, &table[i], sizeof(word));
        QuadToEntry(word, PaletteFlagsFor(i));
        memcpy(entries + i * sizeof(PALETTEENTRY), &word, sizeof(word));
    }

    auto* palette = new (std::nothrow) CPalette;
    if (palette) palette->Attach(CreatePalette(logical));  // a refused palette leaves the object empty
    LocalFree(logical);
    return palette;
}
