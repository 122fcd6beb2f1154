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

HGLOBAL CaptureHostPictureToDib(HWND host, int width, int height) {
    return PackGrabbedBitmap(GrabHostPicture(host, width, height));
}

HBITMAP GrabScreenRect(const RECT& rect) {
    if (IsRectEmpty(&rect)) return nullptr;
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!display) return nullptr;
    HDC memory = CreateCompatibleDC(display);
    if (!memory) {
        DeleteDC(display);
        return nullptr;
    }
    LONG screenWidth = GetDeviceCaps(display, HORZRES);
    LONG screenHeight = GetDeviceCaps(display, VERTRES);
    LONG left = std::max<LONG>(rect.left, 0);
    LONG top = std::max<LONG>(rect.top, 0);
    LONG right = std::min<LONG>(rect.right, screenWidth);
    LONG bottom = std::min<LONG>(rect.bottom, screenHeight);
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
    DeleteDC(display);
    return bitmap;
}
