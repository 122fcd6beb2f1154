// The update region and the paint cycle: InvalidateRect and Expose add to a
// window's region, UpdateWindow and the queue turn it into WM_PAINT, and
// BeginPaint hands out a context clipped to it and empties it.
#include "../gdi/linux_gdi_state.h"
#include "x11_window_state.h"
#include "../wayland/wl_backend.h"

using namespace lumo;

namespace lumo {

void AddToUpdateRegion(WindowRecord& window, const RECT& rect, bool erase) {
    RECT client{0, 0, window.width, window.height};
    RECT inside;
    if (!IntersectRect(&inside, &rect, &client)) return;
    window.update.Add(inside);
    if (erase) window.erasePending = true;
}

bool TakePaintMessage(HWND filter, MSG* msg) {
    HWND found = nullptr;
    Windows().windows.ForEach([&](void* handle, WindowRecord& window) {
        if (found || window.destroying || window.update.Empty()) return;
        if (filter && handle != filter) return;
        found = static_cast<HWND>(handle);
    });
    if (!found) return false;
    *msg = MSG{};
    msg->hwnd = found;
    msg->message = WM_PAINT;
    msg->time = GetTickCount();
    return true;
}

}  // namespace lumo

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT whole{0, 0, window->width, window->height};
    AddToUpdateRegion(*window, rect ? *rect : whole, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return FALSE;
    if (rect) {
        window->update.Subtract(*rect);
    } else {
        window->update.Clear();
    }
    if (window->update.Empty()) window->erasePending = false;
    return TRUE;
}

// As on Windows, UpdateWindow paints at once, and only when something is invalid.
BOOL UpdateWindow(HWND handle) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return FALSE;
    if (!window->update.Empty()) SendToWindow(*window, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    HDC dc = AddDeviceContext(DcKind::Paint, handle);
    DeviceContext* context = FindDc(dc);
    context->clip = window->update.Rects();
    paint->hdc = dc;
    paint->rcPaint = window->update.Bounds();
    bool erase = window->erasePending;
    window->update.Clear();
    window->erasePending = false;
    // With no background brush the erase paints nothing; the window may still draw its own.
    paint->fErase = erase && !SendToWindow(*window, WM_ERASEBKGND, WPARAM(reinterpret_cast<uintptr_t>(dc)), 0);
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    DeviceContext* dc = FindDc(paint->hdc);
    if (!dc || dc->kind != DcKind::Paint) return FALSE;
    // On Wayland what the paint drew goes out as one frame.
    if (WindowRecord* window = FindWindowRecord(dc->window)) PresentWaylandFrame(*window);
    Gdi().dcs.Remove(paint->hdc);
    return TRUE;
}
