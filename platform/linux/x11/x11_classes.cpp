// Window classes: registration and lookup by name.
#include <strings.h>

#include "x11_window_state.h"

using namespace lumo;

namespace {

// As on Windows, class names compare without regard to case.
WindowClass* FindClass(LPCSTR name) {
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    for (WindowClass& windowClass : Windows().classes)
        if (strcasecmp(windowClass.name.c_str(), name) == 0) return &windowClass;
    return nullptr;
}

}  // namespace

namespace lumo {
const WindowClass* FindWindowClass(LPCSTR name) { return FindClass(name); }
}  // namespace lumo

ATOM RegisterClassA(const WNDCLASSA* description) {
    if (!description || !description->lpfnWndProc || !description->lpszClassName ||
        IS_INTRESOURCE(description->lpszClassName) || !description->lpszClassName[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // As on Windows, a second registration of the same name fails.
    if (FindClass(description->lpszClassName)) {
        SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
        return 0;
    }
    WindowClass windowClass;
    windowClass.name = description->lpszClassName;
    windowClass.style = description->style;
    windowClass.proc = description->lpfnWndProc;
    windowClass.instance = description->hInstance;
    windowClass.cursor = description->hCursor;
    windowClass.background = description->hbrBackground;
    windowClass.icon = description->hIcon;
    windowClass.extraBytes = description->cbWndExtra > 0 ? description->cbWndExtra : 0;
    Windows().classes.push_back(windowClass);
    // Atoms of registered classes start at 0xC000, as on Windows.
    return ATOM(0xC000 + Windows().classes.size() - 1);
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR name, LPWNDCLASSA description) {
    WindowClass* windowClass = FindClass(name);
    if (!windowClass || !description) {
        SetLastError(1411);  // ERROR_CLASS_DOES_NOT_EXIST
        return FALSE;
    }
    *description = WNDCLASSA{};
    description->style = windowClass->style;
    description->lpfnWndProc = windowClass->proc;
    description->hInstance = windowClass->instance;
    description->hCursor = windowClass->cursor;
    description->hbrBackground = windowClass->background;
    description->hIcon = windowClass->icon;
    description->lpszClassName = windowClass->name.c_str();
    return TRUE;
}
