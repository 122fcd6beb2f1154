// Device bitmaps, in the screen's format or any format of 1 to 32 bits per
// pixel, and the copy of the screen's picture into them.
#include <cstring>

#include "linux_screen.h"

using namespace lumo;

namespace {

bool IsDeviceDepth(UINT bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 24 ||
           bitsPerPixel == 32;
}

HBITMAP AddDeviceBitmap(int width, int height, WORD bitsPerPixel) {
    std::unique_ptr<BitmapObject> bitmap = MakeBitmap(width, height, bitsPerPixel);
    if (!bitmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bitmap->bottomUp = false;
    return Gdi().bitmaps.Add<HBITMAP>(std::move(bitmap));
}

bool ReadsScreen(const DeviceContext& dc) { return dc.kind == DcKind::Screen || dc.kind == DcKind::Display; }

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || width < 0 || height < 0) return nullptr;
    // As on Windows, an empty size gives a 1x1 monochrome bitmap.
    if (width == 0 || height == 0) return AddDeviceBitmap(1, 1, 1);
    // As on Windows, a memory context makes bitmaps like the one selected into
    // it (monochrome while it holds its stock bitmap), other contexts like the screen.
    WORD bitsPerPixel = CurrentScreen().bitsPerPixel;
    if (dc->kind == DcKind::Memory)
        if (const BitmapObject* selected = FindBitmap(dc->bitmap)) bitsPerPixel = selected->bitsPerPixel;
    return AddDeviceBitmap(width, height, bitsPerPixel);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1 || !IsDeviceDepth(bitsPerPixel)) return nullptr;
    if (width == 0 || height == 0) return AddDeviceBitmap(1, 1, 1);
    HBITMAP handle = AddDeviceBitmap(width, height, WORD(bitsPerPixel));
    BitmapObject* bitmap = FindBitmap(handle);
    if (!bitmap || !bits) return handle;
    // As on Windows, the initial rows are padded to 16 bits, top row first.
    size_t sourceStride = (size_t(width) * bitsPerPixel + 15) / 16 * 2;
    for (int row = 0; row < height; ++row)
        memcpy(bitmap->pixels.get() + size_t(row) * bitmap->stride,
               static_cast<const uint8_t*>(bits) + size_t(row) * sourceStride, sourceStride);
    return handle;
}

// Only the copy this system needs: the screen's picture into a device bitmap
// selected into a memory context.
BOOL BitBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY, DWORD rop) {
    DeviceContext* dest = FindDc(destHandle);
    DeviceContext* source = FindDc(sourceHandle);
    if (!dest || !source || rop != SRCCOPY || dest->kind != DcKind::Memory || !ReadsScreen(*source)) return FALSE;
    BitmapObject* bitmap = FindBitmap(dest->bitmap);
    if (!bitmap) return FALSE;
    return ReadScreen(*bitmap, x, y, width, height, sourceX, sourceY) ? TRUE : FALSE;
}
