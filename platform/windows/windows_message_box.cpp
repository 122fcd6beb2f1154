// The framework's message box on Windows: our strings are UTF-8, so they go
// to the wide entry point, whatever the system's ANSI code page is.
#include <string>

#include "../framework/afx_internal.h"

namespace {

std::wstring Utf16FromUtf8(LPCSTR text) {
    if (!text || !*text) return std::wstring();
    int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], length);
    wide.resize(size_t(length - 1));
    return wide;
}

}  // namespace

namespace lumo {

int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return ::MessageBoxW(owner, Utf16FromUtf8(text).c_str(), Utf16FromUtf8(caption).c_str(), type);
}

}  // namespace lumo
