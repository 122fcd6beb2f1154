// Activation and keyboard focus. As on Windows, the application is active
// while one of its top-level windows is; switching to another client's
// window deactivates it: WM_NCACTIVATE(FALSE), WM_ACTIVATE(WA_INACTIVE),
// WM_ACTIVATEAPP(FALSE). The full-screen window also holds the keyboard and
// pointer grabs.
#include <unistd.h>

#include "x11_connection.h"
#include "x11_window_state.h"
#include "../base/linux_backend.h"

using namespace lumo;

namespace {

constexpr int kGrabAttempts = 20;
constexpr useconds_t kGrabRetryPause = 25000;
// Long enough for a compositor that takes the focus through a surface of
// its own and back (a few milliseconds), short beside a user's reaction.
constexpr uint64_t kXWaylandFocusGraceMicros = 250000;

bool IsWithin(HWND window, HWND ancestor) {
    for (WindowRecord* record = FindWindowRecord(window); record; record = FindWindowRecord(record->parent)) {
        if (record->handle == ancestor) return true;
        if (record->kind != WindowKind::Child) break;
    }
    return false;
}

void Send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (WindowRecord* window = FindWindowRecord(handle)) SendToWindow(*window, message, wParam, lParam);
}

LPARAM HandleParam(HWND handle) { return LPARAM(reinterpret_cast<uintptr_t>(handle)); }

// Another client may hold a grab for a moment (a menu closing, say).
bool GrabWithRetries(WindowRecord& window) {
    Display* display = X11().display;
    WindowSystem& state = Windows();
    for (int attempt = 0; attempt < kGrabAttempts; ++attempt) {
        if (!state.keyboardGrabbed)
            state.keyboardGrabbed =
                XGrabKeyboard(display, window.xwindow, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        if (!state.pointerGrabbed)
            state.pointerGrabbed =
                XGrabPointer(display, window.xwindow, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                             GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        if (state.keyboardGrabbed && state.pointerGrabbed) break;
        usleep(kGrabRetryPause);
    }
    state.grabWindow = window.handle;
    return state.keyboardGrabbed && state.pointerGrabbed;
}

bool IsOurXWindow(::Window xwindow) {
    Display* display = X11().display;
    // The focus may be on one of our windows or on a window inside one.
    for (int depth = 0; xwindow && xwindow != PointerRoot && depth < 64; ++depth) {
        if (FindWindowRecordByX(xwindow)) return true;
        ::Window root, parent, *children = nullptr;
        unsigned int count = 0;
        XErrorTrap trap;
        Status ok = XQueryTree(display, xwindow, &root, &parent, &children, &count);
        if (children) XFree(children);
        if (trap.Failed() || !ok || parent == xwindow || xwindow == root) return false;
        xwindow = parent;
    }
    return false;
}

bool FocusIsOurs() {
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(X11().display, &focus, &revert);
    return focus != None && IsOurXWindow(focus);
}

bool IgnoredFocusDetail(int detail) {
    return detail == NotifyInferior || detail == NotifyPointer || detail == NotifyVirtual ||
           detail == NotifyNonlinearVirtual;
}

}  // namespace

namespace lumo {

void ActivateWindow(HWND handle) {
    WindowSystem& state = Windows();
    HWND topLevel = TopLevelOf(handle);
    if (!topLevel || state.active == topLevel) return;
    HWND previous = state.active;
    if (previous) {
        Send(previous, WM_NCACTIVATE, FALSE, 0);
        Send(previous, WM_ACTIVATE, WA_INACTIVE, HandleParam(topLevel));
    }
    state.active = topLevel;
    if (!state.appActive) {
        state.appActive = true;
        Send(topLevel, WM_ACTIVATEAPP, TRUE, 0);
    }
    Send(topLevel, WM_NCACTIVATE, TRUE, 0);
    Send(topLevel, WM_ACTIVATE, WA_ACTIVE, HandleParam(previous));
    WindowRecord* window = FindWindowRecord(topLevel);
    // On XWayland the compositor gives the focus; a window that takes it
    // itself has it taken back at once, which would end the saver.
    if (window && window->kind == WindowKind::Framed && !XWaylandFallback()) {
        XErrorTrap trap;
        XSetInputFocus(X11().display, window->xwindow, RevertToParent, CurrentTime);
        trap.Failed();
    }
}

void DeactivateApplication() {
    WindowSystem& state = Windows();
    HWND previous = state.active;
    if (!previous && !state.appActive) return;
    state.active = nullptr;
    state.appActive = false;
    if (previous) {
        Send(previous, WM_NCACTIVATE, FALSE, 0);
        Send(previous, WM_ACTIVATE, WA_INACTIVE, 0);
        Send(previous, WM_ACTIVATEAPP, FALSE, 0);
    }
    if (HWND focus = state.focus) {
        state.focus = nullptr;
        Send(focus, WM_KILLFOCUS, 0, 0);
    }
}

void TakeFullScreenFocus(WindowRecord& window) {
    Display* display = X11().display;
    HWND handle = window.handle;
    {
        XErrorTrap trap;
        XSetInputFocus(display, window.xwindow, RevertToParent, CurrentTime);
        trap.Failed();
    }
    // Without the keyboard grab (another client holds it) the saver still
    // runs, and still ends on the mouse.
    GrabWithRetries(window);
    XFlush(display);
    ActivateWindow(handle);
}

void ForgetWindowInActivation(HWND handle) {
    WindowSystem& state = Windows();
    if (state.focus && IsWithin(state.focus, handle)) state.focus = nullptr;
    if (state.active == handle) state.active = nullptr;
    if (state.grabWindow == handle) {
        Display* display = X11().display;
        if (state.keyboardGrabbed) XUngrabKeyboard(display, CurrentTime);
        if (state.pointerGrabbed) XUngrabPointer(display, CurrentTime);
        XFlush(display);
        state.keyboardGrabbed = state.pointerGrabbed = false;
        state.grabWindow = nullptr;
    }
}

// When another client's keyboard grab ends, the full-screen window that
// could not grab at start tries again; losing that race to yet another
// client counts as losing the activation.
void RegrabAfterForeignGrab(WindowRecord& window) {
    WindowSystem& state = Windows();
    if (state.grabWindow != window.handle || state.keyboardGrabbed) return;
    state.keyboardGrabbed =
        XGrabKeyboard(X11().display, window.xwindow, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    if (!state.keyboardGrabbed) DeactivateApplication();
}

void HandleFocusIn(const XFocusChangeEvent& event) {
    if (IgnoredFocusDetail(event.detail)) return;
    if (event.mode == NotifyUngrab) {
        if (WindowRecord* window = FindWindowRecordByX(event.window)) RegrabAfterForeignGrab(*window);
        return;
    }
    WindowRecord* window = FindWindowRecordByX(event.window);
    if (!window) return;
    // A FocusIn from before the focus last moved is stale: following it
    // would move the focus back, and two of our framed windows would then
    // take it from each other for ever.
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(X11().display, &focus, &revert);
    if (focus != event.window) return;
    Windows().focusGiven = true;
    Windows().focusLossDue = 0;
    ActivateWindow(window->handle);
}

// Focus that left for another client's window (or for none) deactivates us;
// focus moving between our own windows is handled by their FocusIn.
void HandleFocusOut(const XFocusChangeEvent& event) {
    if (event.mode == NotifyUngrab || IgnoredFocusDetail(event.detail)) return;
    if (!FindWindowRecordByX(event.window)) return;
    if (FocusIsOurs()) return;
    WindowSystem& state = Windows();
    if (!XWaylandFallback()) {
        DeactivateApplication();
        return;
    }
    // On XWayland only a focus the compositor gave can be lost, and only
    // when it stays away.
    if (state.focusGiven && !state.focusLossDue) state.focusLossDue = MonotonicMicros() + kXWaylandFocusGraceMicros;
}

void SettleFocusLoss() {
    WindowSystem& state = Windows();
    if (!state.focusLossDue || MonotonicMicros() < state.focusLossDue) return;
    state.focusLossDue = 0;
    if (!FocusIsOurs()) DeactivateApplication();
}

bool NextFocusLossDue(uint64_t* due) {
    if (!Windows().focusLossDue) return false;
    *due = Windows().focusLossDue;
    return true;
}

}  // namespace lumo

HWND SetFocus(HWND handle) {
    WindowSystem& state = Windows();
    HWND previous = state.focus;
    if (handle && !FindWindowRecord(handle)) return nullptr;
    if (handle == previous) return previous;
    if (handle) {
        HWND topLevel = TopLevelOf(handle);
        // As on Windows, focusing a window activates its top-level window.
        if (state.active != topLevel) ActivateWindow(topLevel);
        if (state.focus == handle) return previous;
        previous = state.focus;
    }
    state.focus = handle;
    if (previous) Send(previous, WM_KILLFOCUS, WPARAM(reinterpret_cast<uintptr_t>(handle)), 0);
    if (handle && state.focus == handle) Send(handle, WM_SETFOCUS, WPARAM(reinterpret_cast<uintptr_t>(previous)), 0);
    return previous;
}

HWND GetFocus() { return Windows().focus; }
HWND GetActiveWindow() { return Windows().active; }

BOOL SetForegroundWindow(HWND handle) {
    WindowRecord* window = FindWindowRecord(TopLevelOf(handle));
    if (!window) return FALSE;
    XRaiseWindow(X11().display, window->xwindow);
    ActivateWindow(window->handle);
    return TRUE;
}

BOOL WINNLSEnableIME(HWND, BOOL enable) {
    BOOL previous = Windows().imeEnabled;
    Windows().imeEnabled = enable;
    return previous;
}
