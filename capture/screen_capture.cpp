// Capturing a screen rectangle: the copy into a device bitmap and the whole
// capture into a packed DIB.
#include <algorithm>

#include "capture/capture.h"
#include "platform/saver_host.h"

namespace {

// Packs a grabbed bitmap with the system palette of the moment, then
// releases the bitmap. Without a snapshot the conversion reads with the
// default palette.
HGLOBAL PackGrabbedBitmap(HBITMAP bitmap) {
    if (!bitmap) return nullptr;
    CPalette* palette = SnapshotSystemPalette();
    HGLOBAL block = PackBitmapAsDib(bitmap, palette);
    delete palette;
    DeleteObject(bitmap);
    return block;
}

}  // namespace

HGLOBAL CaptureScreenToDib(const RECT& rect) { return PackGrabbedBitmap(GrabScreenRect(rect)); }

HGLOBAL CaptureMonitorToDib(const RECT& rect) { return PackGrabbedBitmap(GrabVirtualScreenRect(rect)); }

HGLOBAL CaptureHostPictureToDib(HWND host, int width, int height) {
    return PackGrabbedBitmap(GrabHostPicture(host, width, height));
}

namespace {

// Copies the part of `rect` inside `bounds` from the display into a new
// device bitmap; null when that part is empty or cannot be read.
HBITMAP GrabDisplayRect(HDC display, const RECT& rect, const RECT& bounds) {
    HDC memory = CreateCompatibleDC(display);
    if (!memory) return nullptr;
    LONG left = std::max<LONG>(rect.left, bounds.left);
    LONG top = std::max<LONG>(rect.top, bounds.top);
    LONG right = std::min<LONG>(rect.right, bounds.right);
    LONG bottom = std::min<LONG>(rect.bottom, bounds.bottom);
    int64_t width = int64_t(right) - left;
    int64_t height = int64_t(bottom) - top;

    // A rectangle wholly off the screen has nothing to copy.
    HBITMAP bitmap = nullptr;
    if (width > 0 && height > 0) bitmap = CreateCompatibleBitmap(display, int(width), int(height));
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BOOL copied = previous && BitBlt(memory, 0, 0, int(width), int(height), display, left, top, SRCCOPY);
        if (previous) SelectObject(memory, previous);
        if (!copied) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
    }
    DeleteDC(memory);
    return bitmap;
}

}  // namespace

HBITMAP GrabScreenRect(const RECT& rect) {
    if (IsRectEmpty(&rect)) return nullptr;
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!display) return nullptr;
    RECT screen{0, 0, GetDeviceCaps(display, HORZRES), GetDeviceCaps(display, VERTRES)};
    HBITMAP bitmap = GrabDisplayRect(display, rect, screen);
    DeleteDC(display);
    return bitmap;
}

// The display context covers every monitor, at the coordinates of the
// virtual screen; its size is the primary monitor's, so the bounds come
// from the system's metrics.
HBITMAP GrabVirtualScreenRect(const RECT& rect) {
    if (IsRectEmpty(&rect)) return nullptr;
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!display) return nullptr;
    int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    RECT all{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    HBITMAP bitmap = GrabDisplayRect(display, rect, all);
    DeleteDC(display);
    return bitmap;
}
