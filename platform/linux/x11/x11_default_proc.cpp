// DefWindowProc: what Windows does with the messages a window leaves alone.
#include "x11_window_state.h"

using namespace lumo;

namespace lumo {
LRESULT DefaultTextMessage(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam);
}

namespace {

constexpr LPARAM kAltHeld = LPARAM(1) << 29;

LRESULT DefaultSetCursor(WindowRecord& window, WPARAM wParam, LPARAM lParam) {
    // As on Windows, a child's parent gets the first say.
    if (window.kind == WindowKind::Child) {
        if (WindowRecord* parent = FindWindowRecord(window.parent))
            if (SendToWindow(*parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    }
    if (LOWORD(lParam) == HTCLIENT && window.classCursor) {
        SetCursor(window.classCursor);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return 0;
    switch (message) {
        case WM_NCCREATE:
            return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(handle, &paint);
            EndPaint(handle, &paint);
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(handle);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are the system's own.
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(handle, WM_CLOSE, 0, 0);
            // As on Windows, the screen saver may start: the X server's own one does.
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) NoteScreenSaveAccepted();
            return 0;
        case WM_SYSKEYDOWN:
            // As on Windows, Alt+F4 asks the top-level window to close.
            if (wParam == VK_F4 && (lParam & kAltHeld)) SendMessageA(TopLevelOf(handle), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        case WM_SETCURSOR:
            return DefaultSetCursor(*window, wParam, lParam);
        case WM_NCACTIVATE:
            return TRUE;
        case WM_ACTIVATE:
            // As on Windows, an activated window takes the keyboard focus.
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(handle);
            return 0;
        case WM_MOUSEACTIVATE:
            return 1;  // MA_ACTIVATE
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            return DefaultTextMessage(*window, message, wParam, lParam);
        default:
            return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(window, message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}
