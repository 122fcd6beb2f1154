// TEMPORARY: link-only stand-ins for the window functions of the X11 layer,
// which has not landed yet. The unit tests never reach them except where
// noted; each one aborts so that a test relying on one fails loudly. Remove
// this file once the X11 layer provides these functions.
#include <cstdlib>

#include "platform/win32.h"

#define STANDIN __attribute__((weak))

STANDIN HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
    std::abort();
}
STANDIN LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { std::abort(); }
STANDIN BOOL DestroyWindow(HWND) { std::abort(); }
STANDIN LRESULT DispatchMessageA(const MSG*) { std::abort(); }
STANDIN BOOL GetClientRect(HWND, LPRECT) { std::abort(); }
STANDIN BOOL GetMessageA(LPMSG, HWND, UINT, UINT) { std::abort(); }
STANDIN BOOL InvalidateRect(HWND, const RECT*, BOOL) { std::abort(); }
STANDIN BOOL IsWindow(HWND) { return FALSE; }  // the fake handles of the tests name no window
STANDIN BOOL KillTimer(HWND, UINT_PTR) { std::abort(); }
STANDIN BOOL PostMessageA(HWND, UINT, WPARAM, LPARAM) { std::abort(); }
STANDIN void PostQuitMessage(int) {}  // reached when the main window's WM_NCDESTROY is handled
STANDIN LRESULT SendMessageA(HWND, UINT, WPARAM, LPARAM) { std::abort(); }
STANDIN HWND SetFocus(HWND) { std::abort(); }
STANDIN UINT_PTR SetTimer(HWND, UINT_PTR, UINT, TIMERPROC) { std::abort(); }
STANDIN BOOL SetWindowTextA(HWND, LPCSTR) { std::abort(); }
STANDIN BOOL TranslateMessage(const MSG*) { std::abort(); }
STANDIN BOOL UpdateWindow(HWND) { std::abort(); }
