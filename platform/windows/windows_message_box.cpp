// The framework's message box on Windows: our strings are UTF-8, so they go
// to the wide entry point, whatever the system's ANSI code page is.
#include "../framework/afx_internal.h"
#include "windows_utf16.h"

namespace lumo {

int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBoxW(owner, Utf16FromUtf8(text).c_str(), Utf16FromUtf8(caption).c_str(), type);
}

}  // namespace lumo
