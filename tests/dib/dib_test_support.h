// Helpers for the image library's tests: owned images, direct access to the
// header block and the pixel memory, and whole-image snapshots.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "dib/dib.h"

namespace dibtest {

struct ImageDeleter {
    void operator()(DibImage* image) const { DibDestroy(image); }
};
using Image = std::unique_ptr<DibImage, ImageDeleter>;

inline Image Create(int32_t width, int32_t height, int bitCount) { return Image(DibCreate(width, height, bitCount == 24)); }

// A copy of the header block's bytes.
inline std::vector<BYTE> HeaderBytes(const DibImage* image) {
    SIZE_T size = GlobalSize(image->headerBlock);
    const BYTE* block = static_cast<const BYTE*>(GlobalLock(image->headerBlock));
    std::vector<BYTE> bytes(block, block + size);
    GlobalUnlock(image->headerBlock);
    return bytes;
}

inline BITMAPINFOHEADER Header(const DibImage* image) {
    BITMAPINFOHEADER header;
    std::vector<BYTE> bytes = HeaderBytes(image);
    memcpy(&header, bytes.data(), sizeof(header));
    return header;
}

inline size_t Stride(const DibImage* image) {
    BITMAPINFOHEADER header = Header(image);
    return (size_t(header.biWidth) * header.biBitCount / 8 + 3) / 4 * 4;
}

inline size_t PixelBytes(const DibImage* image) { return Stride(image) * size_t(Header(image).biHeight); }

// The first byte of picture pixel (x, y), top-down.
inline BYTE* PixelAt(const DibImage* image, int32_t x, int32_t y) {
    BITMAPINFOHEADER header = Header(image);
    return image->bits + size_t(header.biHeight - 1 - y) * Stride(image) + size_t(x) * header.biBitCount / 8;
}

inline RGBQUAD ColorEntry(const DibImage* image, size_t index) {
    RGBQUAD entry;
    memcpy(&entry, HeaderBytes(image).data() + 40 + 4 * index, sizeof(entry));
    return entry;
}

inline void SetColorEntry(DibImage* image, size_t index, BYTE red, BYTE green, BYTE blue) {
    BYTE* block = static_cast<BYTE*>(GlobalLock(image->headerBlock));
    RGBQUAD entry{blue, green, red, 0};
    memcpy(block + 40 + 4 * index, &entry, sizeof(entry));
    GlobalUnlock(image->headerBlock);
}

// Every pixel byte, padding included.
inline std::vector<BYTE> PixelSnapshot(const DibImage* image) {
    return std::vector<BYTE>(image->bits, image->bits + PixelBytes(image));
}

// Fills every pixel byte (padding included) with a pattern that differs
// from byte to byte, so a misplaced copy shows.
inline void FillPattern(DibImage* image, BYTE seed) {
    size_t bytes = PixelBytes(image);
    for (size_t i = 0; i < bytes; ++i) image->bits[i] = BYTE(seed + i * 7 + i / 251);
}

// The palette's entries, read through the platform.
inline std::vector<PALETTEENTRY> PaletteEntries(const CPalette* palette) {
    HPALETTE handle = static_cast<HPALETTE>(palette->m_hObject);
    UINT count = GetPaletteEntries(handle, 0, 0, nullptr);
    std::vector<PALETTEENTRY> entries(count);
    if (count) GetPaletteEntries(handle, 0, count, entries.data());
    return entries;
}

}  // namespace dibtest
