// Showing and hiding windows. A shown full-screen pop-up is raised, takes
// the focus and the grabs; as on Windows, a window that appears under the
// pointer gets a WM_MOUSEMOVE with the pointer's position even though the
// mouse did not move.
#include "x11_connection.h"
#include "x11_window_state.h"
#include "../base/linux_backend.h"
#include "../wayland/wl_backend.h"

using namespace lumo;

namespace {

void ReportPointerPosition(HWND handle) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return;
    Display* display = X11().display;
    ::Window rootReturn, childReturn;
    int rootX, rootY, x, y;
    unsigned int state;
    XErrorTrap trap;
    Bool onScreen = XQueryPointer(display, window->xwindow, &rootReturn, &childReturn, &rootX, &rootY, &x, &y, &state);
    if (trap.Failed() || !onScreen) return;
    if (x < 0 || y < 0 || x >= window->width || y >= window->height) return;
    TranslatePointerMotion(*window, x, y, state);
}

// A surface cannot be hidden and shown again: hiding only stops painting.
// The first window shown is activated, as over X; the others keep the
// activation where it is, so the saver's windows do not take it from each
// other. The keyboard's leaving deactivates it later (wl_input.cpp).
BOOL ShowWaylandWindow(WindowRecord& window, bool show, BOOL wasVisible) {
    HWND handle = window.handle;
    if (!show) {
        window.style &= ~DWORD(WS_VISIBLE);
        if (Windows().focus == handle) SetFocus(nullptr);
        return wasVisible;
    }
    window.style |= WS_VISIBLE;
    InvalidateRect(handle, nullptr, TRUE);
    ShowWaylandSurface(window);
    if (FindWindowRecord(handle) && !Windows().active && CurrentWaylandRole() == WaylandRole::FullScreen)
        ActivateWindow(handle);
    return wasVisible;
}

}  // namespace

BOOL ShowWindow(HWND handle, int command) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return FALSE;
    Display* display = X11().display;
    BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    if (bool(wasVisible) == show) return wasVisible;
    SendToWindow(*window, WM_SHOWWINDOW, WPARAM(show), 0);
    if (!(window = FindWindowRecord(handle))) return wasVisible;
    if (window->surface) return ShowWaylandWindow(*window, show, wasVisible);
    if (!show) {
        window->style &= ~DWORD(WS_VISIBLE);
        XUnmapWindow(display, window->xwindow);
        XFlush(display);
        if (Windows().focus == handle) SetFocus(nullptr);
        return wasVisible;
    }
    window->style |= WS_VISIBLE;
    // As on Windows, a window that becomes visible is painted whole.
    InvalidateRect(handle, nullptr, TRUE);
    if (window->kind == WindowKind::Popup) XMapRaised(display, window->xwindow);
    else XMapWindow(display, window->xwindow);
    XSync(display, False);
    if (window->kind == WindowKind::Popup && (window->exStyle & WS_EX_TOPMOST)) TakeFullScreenFocus(*window);
    else if (window->kind == WindowKind::Framed || window->kind == WindowKind::Popup) ActivateWindow(handle);
    ReportPointerPosition(handle);
    return wasVisible;
}
