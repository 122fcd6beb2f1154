// Device contexts: the screen's and a window's (GetDC), the display's
// (CreateDC), memory contexts and the state every context carries (selected
// bitmap and palette, stretch mode).
#include <strings.h>

#include "linux_gdi_state.h"
#include "linux_screen.h"
#include "../wayland/wl_backend.h"
#include "../x11/x11_window_state.h"

using namespace lumo;

namespace lumo {

HDC AddDeviceContext(DcKind kind, HWND window) {
    auto dc = std::make_unique<DeviceContext>();
    dc->kind = kind;
    dc->window = window;
    dc->palette = DefaultPalette();
    return Gdi().dcs.Add<HDC>(std::move(dc));
}

}  // namespace lumo

// As on Windows, GetDC(NULL) gives a context of the whole screen; it works
// for the memory operations even when no display is open.
HDC GetDC(HWND window) { return AddDeviceContext(window ? DcKind::Window : DcKind::Screen, window); }

int ReleaseDC(HWND, HDC handle) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || (dc->kind != DcKind::Screen && dc->kind != DcKind::Window)) return 0;
    // On Wayland what a window's context drew goes out as one frame, as a paint's does.
    if (dc->kind == DcKind::Window)
        if (WindowRecord* window = FindWindowRecord(dc->window)) PresentWaylandFrame(*window);
    Gdi().dcs.Remove(handle);
    return 1;
}

// A context on the whole display, for reading its picture; null when there
// is no display.
HDC CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
    if (!driver || strcasecmp(driver, "DISPLAY") != 0 || !CurrentScreen().present) return nullptr;
    return AddDeviceContext(DcKind::Display, nullptr);
}

HDC CreateCompatibleDC(HDC) {
    HDC handle = AddDeviceContext(DcKind::Memory, nullptr);
    // As on Windows, a new memory context holds a 1x1 monochrome bitmap.
    std::unique_ptr<BitmapObject> stock = MakeBitmap(1, 1, 1);
    if (stock) {
        stock->selectedInto = handle;
        FindDc(handle)->defaultBitmap = Gdi().bitmaps.Add<HBITMAP>(std::move(stock));
        FindDc(handle)->bitmap = FindDc(handle)->defaultBitmap;
    }
    return handle;
}

BOOL DeleteDC(HDC handle) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || dc->kind == DcKind::Screen || dc->kind == DcKind::Window || dc->kind == DcKind::Paint) return FALSE;
    if (BitmapObject* selected = FindBitmap(dc->bitmap)) selected->selectedInto = nullptr;
    if (dc->defaultBitmap) {
        if (BitmapObject* stock = FindBitmap(dc->defaultBitmap)) stock->selectedInto = nullptr;
        DeleteObject(dc->defaultBitmap);
    }
    Gdi().dcs.Remove(handle);
    return TRUE;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    DeviceContext* dc = FindDc(handle);
    if (!dc) return nullptr;
    if (BitmapObject* bitmap = FindBitmap(object)) {
        // As on Windows, only memory contexts take bitmaps, and a bitmap lives in one context at a time.
        if (dc->kind != DcKind::Memory) return nullptr;
        if (bitmap->selectedInto && bitmap->selectedInto != handle) return nullptr;
        HBITMAP previous = dc->bitmap;
        if (BitmapObject* old = FindBitmap(previous)) old->selectedInto = nullptr;
        bitmap->selectedInto = handle;
        dc->bitmap = static_cast<HBITMAP>(object);
        return previous;
    }
    if (FindPalette(object)) return SelectPalette(handle, static_cast<HPALETTE>(object), FALSE);
    return nullptr;
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL forceBackground) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || !FindPalette(palette)) return nullptr;
    HPALETTE previous = dc->palette;
    dc->palette = palette;
    dc->paletteBackground = forceBackground;
    return previous;
}

int SetStretchBltMode(HDC handle, int mode) {
    DeviceContext* dc = FindDc(handle);
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    int previous = dc->stretchMode;
    dc->stretchMode = mode;
    return previous;
}
