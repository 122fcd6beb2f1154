// Converting a device bitmap into a packed DIB block, and the colour-table
// size of a packed DIB header.
#include "capture/capture.h"

namespace {

// Bit count of the DIB a bitmap converts to: palette depths keep theirs,
// every deeper format becomes 24-bit.
WORD DibBitCountFor(const BITMAP& description) {
    unsigned depth = unsigned(description.bmPlanes) * description.bmBitsPixel;
    if (depth <= 1) return 1;
    if (depth <= 4) return 4;
    if (depth <= 8) return 8;
    return 24;
}

BITMAPINFOHEADER DibHeaderFor(const BITMAP& description) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = description.bmWidth;
    header.biHeight = description.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = DibBitCountFor(description);
    header.biCompression = BI_RGB;
    return header;
}

uint64_t DibRowBytes(const BITMAPINFOHEADER& header) {
    return (uint64_t(header.biBitCount) * uint64_t(uint32_t(header.biWidth)) + 31) / 32 * 4;
}

// Reads the bitmap twice through `screen`: first for the header and the
// colour table, then, into the grown block, for the pixels.
HGLOBAL ReadIntoBlock(HDC screen, HBITMAP bitmap, BITMAPINFOHEADER header) {
    HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + PackedDibColorTableBytes(&header));
    if (!block) return nullptr;
    auto* packed = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    if (!packed) {
        GlobalFree(block);
        return nullptr;
    }
    *packed = header;
    GetDIBits(screen, bitmap, 0, UINT(header.biHeight), nullptr, reinterpret_cast<BITMAPINFO*>(packed), DIB_RGB_COLORS);
    header = *packed;
    GlobalUnlock(block);

    // The pixel area holds at least every row the second read writes, whatever
    // the first read left in biSizeImage.
    uint64_t rowsBytes = DibRowBytes(header) * uint64_t(uint32_t(header.biHeight));
    if (header.biSizeImage == 0 || header.biSizeImage < rowsBytes) header.biSizeImage = DWORD(rowsBytes);
    uint64_t pixelOffset = uint64_t(header.biSize) + PackedDibColorTableBytes(&header);
    uint64_t blockBytes = pixelOffset + header.biSizeImage;
    HGLOBAL grown = rowsBytes <= 0xFFFFFFFFu && blockBytes <= 0xFFFFFFFFu
                        ? GlobalReAlloc(block, SIZE_T(blockBytes), GMEM_MOVEABLE)
                        : nullptr;
    if (!grown) {
        GlobalFree(block);
        return nullptr;
    }
    block = grown;
    packed = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    int lines = 0;
    if (packed) {
        BYTE* pixels = reinterpret_cast<BYTE*>(packed) + pixelOffset;
        lines = GetDIBits(screen, bitmap, 0, UINT(header.biHeight), pixels, reinterpret_cast<BITMAPINFO*>(packed),
                          DIB_RGB_COLORS);
        GlobalUnlock(block);
    }
    if (lines == 0) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

}  // namespace

HGLOBAL PackBitmapAsDib(HBITMAP bitmap, CPalette* palette) {
    BITMAP description{};
    if (!bitmap || !GetObject(bitmap, sizeof description, &description)) return nullptr;
    if (description.bmWidth <= 0 || description.bmHeight <= 0) return nullptr;
    HPALETTE readPalette = palette ? static_cast<HPALETTE>(*palette) : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    BITMAPINFOHEADER header = DibHeaderFor(description);

    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    HPALETTE previous = SelectPalette(screen, readPalette, FALSE);
    RealizePalette(screen);
    HGLOBAL block = ReadIntoBlock(screen, bitmap, header);
    if (previous) SelectPalette(screen, previous, TRUE);
    RealizePalette(screen);
    ReleaseDC(nullptr, screen);
    return block;
}

WORD PackedDibColorCount(const BITMAPINFOHEADER* header) {
    WORD bitCount = 0;
    if (header->biSize == sizeof(BITMAPINFOHEADER)) {
        if (header->biClrUsed != 0) return WORD(header->biClrUsed);
        bitCount = header->biBitCount;
    } else {
        bitCount = reinterpret_cast<const BITMAPCOREHEADER*>(header)->bcBitCount;
    }
    switch (bitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

WORD PackedDibColorTableBytes(const BITMAPINFOHEADER* header) {
    // A core header's entries are blue, green, red triples.
    WORD entryBytes = header->biSize == sizeof(BITMAPCOREHEADER) ? 3 : sizeof(RGBQUAD);
    return WORD(PackedDibColorCount(header) * entryBytes);
}
