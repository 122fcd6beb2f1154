// Creation of blank images: the header block, its default colour table, the
// DIB section and, for 8-bit images, the palette.
#include <cstring>
#include <new>

#include "dib/dib.h"
#include "dib/dib_layout.h"

namespace {

struct StaticColor {
    BYTE index, red, green, blue;
};

// The 20 static colours every colour table of the saver carries at the same
// indices; entries 10 to 245 of a new table stay black.
constexpr StaticColor kStaticColors[20] = {
    {0, 0, 0, 0},         {1, 128, 0, 0},       {2, 0, 128, 0},       {3, 128, 128, 0},     {4, 0, 0, 128},
    {5, 128, 0, 128},     {6, 0, 128, 128},     {7, 192, 192, 192},   {8, 192, 220, 192},   {9, 166, 202, 240},
    {246, 255, 251, 240}, {247, 160, 160, 164}, {248, 128, 128, 128}, {249, 255, 0, 0},     {250, 0, 255, 0},
    {251, 255, 255, 0},   {252, 0, 0, 255},     {253, 255, 0, 255},   {254, 0, 255, 255},   {255, 255, 255, 255},
};

// The DIB section's memory must be addressable with 32-bit offsets.
constexpr uint64_t kMaxPixelBytes = uint64_t(INT32_MAX);

void WriteHeader(BITMAPINFOHEADER* header, int32_t width, int32_t height, WORD bitCount) {
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;  // positive: rows stored bottom-up
    header->biPlanes = 1;
    header->biBitCount = bitCount;
    header->biCompression = BI_RGB;
    header->biSizeImage = 0;
    header->biXPelsPerMeter = 3410;
    header->biYPelsPerMeter = 3410;
    header->biClrUsed = 0;
    header->biClrImportant = 0;
}

void WriteDefaultColorTable(RGBQUAD* table) {
    memset(table, 0, dib::kColorTableBytes);
    for (const StaticColor& color : kStaticColors) {
        table[color.index].rgbRed = color.red;
        table[color.index].rgbGreen = color.green;
        table[color.index].rgbBlue = color.blue;
    }
}

// The section's pixel bytes, or 0 for a size that is not positive or whose
// pixels would not fit in the addressable range.
uint64_t PixelBytesFor(int32_t width, int32_t height, WORD bitCount) {
    size_t stride = dib::RowStride(width, bitCount);
    if (stride == 0 || height <= 0) return 0;
    uint64_t bytes = uint64_t(stride) * uint64_t(height);
    return bytes > kMaxPixelBytes ? 0 : bytes;
}

}  // namespace

DibImage* DibCreate(int32_t width, int32_t height, int32_t trueColor) {
    WORD bitCount = trueColor ? 24 : 8;
    uint64_t pixelBytes = PixelBytesFor(width, height, bitCount);
    if (pixelBytes == 0) return nullptr;

    size_t blockBytes = dib::kHeaderBytes + (bitCount == 8 ? dib::kColorTableBytes : 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, blockBytes);
    if (!block) return nullptr;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    if (!header) {
        GlobalFree(block);
        return nullptr;
    }
    WriteHeader(header, width, height, bitCount);
    if (bitCount == 8) WriteDefaultColorTable(reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(header) + dib::kHeaderBytes));

    auto* image = new (std::nothrow) DibImage;
    if (!image) {
        GlobalUnlock(block);
        GlobalFree(block);
        return nullptr;
    }

    // Any context will do: the colour table is given as colours, not indices.
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    image->bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS, &bits, nullptr, 0);
    image->bits = static_cast<BYTE*>(bits);
    if (image->bitmap && image->bits) {
        if (bitCount == 8) image->palette = DibPaletteFromHeader(header);
        memset(image->bits, 0, size_t(pixelBytes));
    }
    if (screen) ReleaseDC(nullptr, screen);
    GlobalUnlock(block);

    if (!image->bitmap || !image->bits) {
        if (image->bitmap) DeleteObject(image->bitmap);
        delete image;
        GlobalFree(block);
        return nullptr;
    }
    image->headerBlock = block;
    return image;
}
