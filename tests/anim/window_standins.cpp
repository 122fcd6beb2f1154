// TEMPORARY: a link-only stand-in for GetDlgItem, which the framework's
// CWnd refers to and which has not landed yet. The animation's tests never
// call it. Remove this file once the platform layer provides it.
#include <cstdlib>

#include "platform/win32.h"

__attribute__((weak)) HWND GetDlgItem(HWND, int) { std::abort(); }
