// The system palette at capture time, as a palette object, and the colour
// count of a display.
#include "capture/capture.h"

uint64_t ScreenColorCount(HDC dc) {
    int64_t exponent = int64_t(GetDeviceCaps(dc, PLANES)) * GetDeviceCaps(dc, BITSPIXEL);
    if (exponent <= 0) return 1;
    if (exponent >= 64) return UINT64_MAX;
    return uint64_t{1} << exponent;
}

CPalette* SnapshotSystemPalette() {
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    // Displays deeper than 8 bits have no system palette to snapshot (their
    // count would not even fit a palette), and their pictures convert to
    // 24 bits without one.
    uint64_t count = ScreenColorCount(screen);
    HGLOBAL block = count <= 256 ? GlobalAlloc(GHND, SIZE_T(count) * sizeof(PALETTEENTRY) + 8) : nullptr;
    auto* logical = block ? static_cast<LOGPALETTE*>(GlobalLock(block)) : nullptr;
    HPALETTE handle = nullptr;
    if (logical) {
        logical->palVersion = 0x300;
        logical->palNumEntries = WORD(count);
        GetSystemPaletteEntries(screen, 0, UINT(count), logical->palPalEntry);
        handle = CreatePalette(logical);
        GlobalUnlock(block);
    }
    if (block) GlobalFree(block);
    ReleaseDC(nullptr, screen);
    if (!handle) return nullptr;
    CPalette* palette = new CPalette;
    palette->Attach(handle);
    return palette;
}
