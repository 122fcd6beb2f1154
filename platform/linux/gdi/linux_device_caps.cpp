// What a device context tells about its device, and the system palette of
// an indexed screen. Every context here draws on the screen or is compatible
// with it, so all report the screen's capabilities.
#include "linux_screen.h"

int GetDeviceCaps(HDC dc, int index) {
    if (!lumo::FindDc(dc)) return 0;
    lumo::ScreenFormat screen = lumo::CurrentScreen();
    // As on Windows, only an 8-bit screen has a palette of its own to manage;
    // 1- and 4-bit screens have fixed colours.
    bool palette = screen.bitsPerPixel == 8;
    bool indexed = lumo::IsPaletteScreen(screen);
    int colors = indexed ? 1 << screen.bitsPerPixel : 0;
    switch (index) {
        case HORZRES:
            return screen.width;
        case VERTRES:
            return screen.height;
        case PLANES:
            return 1;
        case BITSPIXEL:
            return screen.bitsPerPixel;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
                   (palette ? RC_PALETTE : 0);
        case SIZEPALETTE:
            return palette ? colors : 0;
        // As on Windows, an 8-bit screen counts only its 20 static colours, and a
        // true-colour screen answers -1.
        case NUMCOLORS:
            return !indexed ? -1 : palette ? 20 : colors;
        case NUMRESERVED:
            return palette ? 20 : 0;
        default:
            return 0;
    }
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY entries) {
    if (!lumo::FindDc(dc)) return 0;
    // As on Windows, a true-colour screen has no system palette to read.
    std::vector<PALETTEENTRY> system = lumo::SystemPaletteEntries();
    UINT size = UINT(system.size());
    if (!entries) return size;
    if (start >= size) return 0;
    UINT copied = count < size - start ? count : size - start;
    for (UINT i = 0; i < copied; ++i) entries[i] = system[start + i];
    return copied;
}
