// DIB sections, device bitmaps, logical palettes and their deletion.
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "linux_gdi_state.h"
#include "../layer_state.h"

namespace lumo {

// Creates, describes and deletes the bitmaps and palettes that the other GDI calls name by handle.
// CreateDIBSection and CreatePalette build an object completely, then move it into its table in
// the state behind Gdi(), which owns it from then on. Pixel sizes pass through DibStride and
// MakeBitmap before AllocatePixels runs, so a bad size is refused before memory is taken. Deletion
// depends on the contexts: a selected bitmap is refused, a selected palette is replaced first. The
// order of these colours matters, as TableFromPalette puts the first ten at 0-9 and the last ten
// at 246-255.
const PALETTEENTRY kStaticColors[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

GdiState& Gdi() { return Layer().gdi; }

// Pixel memory larger than this is refused, as Windows refuses sections it
// cannot map into a 32-bit address space.
constexpr uint64_t kMaxPixelBytes = uint64_t{0x7FFFFFFF};

// Returns 0 for a width or depth it cannot handle, which MakeBitmap and GetDIBits take as a
// refusal.
size_t DibStride(LONG width, WORD bitsPerPixel) {
    if (width <= 0 || bitsPerPixel == 0 || bitsPerPixel > 32) return 0;
    uint64_t bits = uint64_t(width) * bitsPerPixel;
    // Rounds up to whole 32-bit units: 5 pixels at 24 bits are 120 bits, so 4 units or 16 bytes.
    return size_t((bits + 31) / 32 * 4);
}

// A screen-sized picture is touched a few hundred short rows at a time,
// each row on a different 4 KB page; on 2 MB pages those rows share a few
// TLB entries instead of missing one each. Smaller blocks stay as they are.
constexpr size_t kLargePageBytes = size_t{2} << 20;

PixelMemory AllocatePixels(size_t bytes) {
    // calloc may return null for zero bytes, which would look like a failed allocation, hence at
    // least one byte.
    if (bytes < kLargePageBytes) return PixelMemory(static_cast<uint8_t*>(calloc(bytes ? bytes : 1, 1)));
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 3,000,000 bytes become
    // 4,194,304. The mask works because the page size is a power of two.
    size_t rounded = (bytes + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
    auto* pixels = static_cast<uint8_t*>(aligned_alloc(kLargePageBytes, rounded));
    if (!pixels) return nullptr;
    // Must come before the memset, whose first touch is what brings the pages in.
    madvise(pixels, rounded, MADV_HUGEPAGE);  // only advice: without it the block still works
    // aligned_alloc does not clear its memory. Only the requested bytes are zeroed, not the
    // rounded-up tail.
    memset(pixels, 0, bytes);
    return PixelMemory(pixels);
}

// Gives null alike for an empty size, too large a size and failed memory, and sets no error code
// itself. Orientation, section flag and colour table are left to the caller.
std::unique_ptr<BitmapObject> MakeBitmap(LONG width, LONG height, WORD bitsPerPixel) {
    size_t stride = DibStride(width, bitsPerPixel);
    if (stride == 0 || height <= 0) return nullptr;
    // Multiplied in 64 bits so the limit test sees the true size: 30000 x 20000 at 32 bits is
    // 2,400,000,000 bytes and is refused.
    uint64_t bytes = uint64_t(stride) * uint64_t(height);
    if (bytes > kMaxPixelBytes) return nullptr;
    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->pixels = AllocatePixels(size_t(bytes));
    if (!bitmap->pixels) return nullptr;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPerPixel = bitsPerPixel;
    bitmap->stride = stride;
    return bitmap;
}

BitmapObject* FindBitmap(HGDIOBJ handle) { return Gdi().bitmaps.Find(handle); }
PaletteObject* FindPalette(HGDIOBJ handle) { return Gdi().palettes.Find(handle); }
DeviceContext* FindDc(HDC dc) { return Gdi().dcs.Find(dc); }

// Made on first use and kept in the palette table; the stock flag stops DeleteObject from removing
// it.
HPALETTE DefaultPalette() {
    GdiState& gdi = Gdi();
    if (!gdi.defaultPalette) {
        auto palette = std::make_unique<PaletteObject>();
        palette->entries.assign(std::begin(kStaticColors), std::end(kStaticColors));
        palette->stock = true;
        gdi.defaultPalette = gdi.palettes.Add<HPALETTE>(std::move(palette));
    }
    return gdi.defaultPalette;
}

size_t LiveGdiObjectCount() {
    GdiState& gdi = Gdi();
    // The default palette is left out because it stays once made. A memory context counts together
    // with its own 1x1 bitmap.
    size_t stock = gdi.defaultPalette ? 1 : 0;
    return gdi.bitmaps.LiveCount() + gdi.palettes.LiveCount() - stock + gdi.dcs.LiveCount();
}

}  // namespace lumo

using namespace lumo;

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    // Cleared first, so each failing return leaves the caller a null pointer.
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB || header.biPlanes != 1)
        return nullptr;
    WORD depth = header.biBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return nullptr;
    // A negative height is a top-down DIB, as on Windows.
    LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (header.biHeight == LONG(0x80000000)) return nullptr;
    std::unique_ptr<BitmapObject> bitmap = MakeBitmap(header.biWidth, height, depth);
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bitmap->isDibSection = true;
    // PictureRow uses this flag to find the top row: last in memory when bottom-up, first when
    // top-down.
    bitmap->bottomUp = header.biHeight > 0;
    if (depth <= 8) {
        size_t entries = size_t(1) << depth;
        // Zero means a full table. An 8-bit section with 16 colours used copies 16, and
        // SourceTable later fills the rest with black.
        if (header.biClrUsed != 0 && header.biClrUsed < entries) entries = header.biClrUsed;
        // The colours start biSize bytes in, so headers longer than BITMAPINFOHEADER work too.
        const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + header.biSize);
        bitmap->colorTable.assign(table, table + entries);
    }
    // The bitmap keeps ownership of this memory; moving it into the table does not change the
    // address.
    if (bits) *bits = bitmap->pixels.get();
    return Gdi().bitmaps.Add<HBITMAP>(std::move(bitmap));
}

HPALETTE CreatePalette(const LOGPALETTE* logical) {
    if (!logical || logical->palVersion != 0x300 || logical->palNumEntries == 0) return nullptr;
    auto palette = std::make_unique<PaletteObject>();
    palette->entries.assign(logical->palPalEntry, logical->palPalEntry + logical->palNumEntries);
    return Gdi().palettes.Add<HPALETTE>(std::move(palette));
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, LPPALETTEENTRY entries) {
    PaletteObject* palette = FindPalette(handle);
    if (!palette) return 0;
    UINT size = UINT(palette->entries.size());
    // As on Windows, no buffer asks for the number of entries.
    if (!entries) return size;
    if (start >= size) return 0;
    // Compares with what remains rather than adding start and count, which could overflow. With 20
    // entries, start 15 and count 10 copy 5.
    UINT copied = count < size - start ? count : size - start;
    memcpy(entries, palette->entries.data() + start, copied * sizeof(PALETTEENTRY));
    return copied;
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiState& gdi = Gdi();
    switch (TagOf(object)) {
        case kTagBitmap: {
            BitmapObject* bitmap = gdi.bitmaps.Find(object);
            // As on Windows, a bitmap still selected into a context is not deleted.
            if (!bitmap || bitmap->selectedInto) return FALSE;
            // DeleteDC relies on the test above: it clears selectedInto before it deletes the
            // context's own bitmap.
            gdi.bitmaps.Remove(object);
            return TRUE;
        }
        case kTagPalette: {
            PaletteObject* palette = gdi.palettes.Find(object);
            if (!palette) return FALSE;
            // Reports success but keeps the palette, since contexts go on using it.
            if (palette->stock) return TRUE;
            // A palette still selected into a context falls back to the default one there.
            gdi.dcs.ForEach([&](void*, DeviceContext& dc) {
                // Done before the removal, so no context is left with the handle of a deleted
                // palette.
                if (dc.palette == object) dc.palette = DefaultPalette();
            });
            gdi.palettes.Remove(object);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

HGDIOBJ GetStockObject(int index) {
    if (index == DEFAULT_PALETTE) return DefaultPalette();
    return nullptr;
}

DWORD GetObjectType(HGDIOBJ object) {
    GdiState& gdi = Gdi();
    if (gdi.bitmaps.Find(object)) return OBJ_BITMAP;
    if (gdi.palettes.Find(object)) return OBJ_PAL;
    if (DeviceContext* dc = gdi.dcs.Find(object)) return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

int GetObjectA(HANDLE object, int size, LPVOID buffer) {
    if (BitmapObject* bitmap = FindBitmap(object)) {
        if (!buffer) return int(sizeof(BITMAP));
        if (size < int(sizeof(BITMAP))) return 0;
        // A 3-pixel row at 24 bits is stored in 12 bytes either way, but a device bitmap reports
        // 10.
        BITMAP description{};
        description.bmType = 0;
        description.bmWidth = bitmap->width;
        description.bmHeight = bitmap->height;
        // As on Windows, device bitmaps report rows padded to 2 bytes, DIB sections to 4.
        description.bmWidthBytes =
            bitmap->isDibSection ? LONG(bitmap->stride) : LONG((uint64_t(bitmap->width) * bitmap->bitsPerPixel + 15) / 16 * 2);
        description.bmPlanes = bitmap->planes;
        description.bmBitsPixel = bitmap->bitsPerPixel;
        // Only a DIB section shows its pixel address; for a device bitmap the field is null.
        description.bmBits = bitmap->isDibSection ? bitmap->pixels.get() : nullptr;
        memcpy(buffer, &description, sizeof(BITMAP));
        return int(sizeof(BITMAP));
    }
    if (PaletteObject* palette = FindPalette(object)) {
        if (!buffer) return int(sizeof(WORD));
        if (size < int(sizeof(WORD))) return 0;
        // Fits a WORD, as CreatePalette takes its count from one and the default palette has 20.
        WORD count = WORD(palette->entries.size());
        memcpy(buffer, &count, sizeof(WORD));
        return int(sizeof(WORD));
    }
    return 0;
}
