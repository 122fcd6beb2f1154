// TEMPORARY: link-only stand-ins for the window functions of the X11 layer,
// which has not landed yet. The tick's tests run on a window object without
// a window handle, so the calls they reach (InvalidateRect, UpdateWindow,
// the default handling of a message) fail as they do for a null handle; the
// others abort. Remove this file once the X11 layer provides these functions.
#include <cstdlib>

#include "platform/win32.h"

#define STANDIN __attribute__((weak))

STANDIN BOOL InvalidateRect(HWND, const RECT*, BOOL) { return FALSE; }
STANDIN BOOL UpdateWindow(HWND) { return FALSE; }
STANDIN LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }
STANDIN BOOL IsWindow(HWND) { return FALSE; }
STANDIN void PostQuitMessage(int) {}

STANDIN HDC BeginPaint(HWND, LPPAINTSTRUCT) { std::abort(); }
STANDIN HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, HMENU, HINSTANCE, LPVOID) {
    std::abort();
}
STANDIN BOOL DestroyWindow(HWND) { std::abort(); }
STANDIN LRESULT DispatchMessageA(const MSG*) { std::abort(); }
STANDIN BOOL EndPaint(HWND, const PAINTSTRUCT*) { std::abort(); }
STANDIN BOOL GetClassInfoA(HINSTANCE, LPCSTR, LPWNDCLASSA) { std::abort(); }
STANDIN BOOL GetClientRect(HWND, LPRECT) { std::abort(); }
STANDIN HWND GetDlgItem(HWND, int) { std::abort(); }
STANDIN BOOL GetMessageA(LPMSG, HWND, UINT, UINT) { std::abort(); }
STANDIN BOOL KillTimer(HWND, UINT_PTR) { std::abort(); }
STANDIN HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { std::abort(); }
STANDIN int MessageBoxA(HWND, LPCSTR, LPCSTR, UINT) { std::abort(); }
STANDIN BOOL PostMessageA(HWND, UINT, WPARAM, LPARAM) { std::abort(); }
STANDIN ATOM RegisterClassA(const WNDCLASSA*) { std::abort(); }
STANDIN LRESULT SendMessageA(HWND, UINT, WPARAM, LPARAM) { std::abort(); }
STANDIN HWND SetFocus(HWND) { std::abort(); }
STANDIN UINT_PTR SetTimer(HWND, UINT_PTR, UINT, TIMERPROC) { std::abort(); }
STANDIN BOOL SetWindowTextA(HWND, LPCSTR) { std::abort(); }
STANDIN int StretchDIBits(HDC, int, int, int, int, int, int, int, int, const void*, const BITMAPINFO*, UINT, DWORD) {
    std::abort();
}
STANDIN BOOL TranslateMessage(const MSG*) { std::abort(); }
