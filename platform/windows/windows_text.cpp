// Window texts and dialogs with UTF-8 strings on Windows. Our strings are
// UTF-8, which the ANSI entry points would read in the system's code page;
// these go through the wide entry points instead, whatever that code page
// is. Templates hold UTF-16 texts, which an ANSI dialog would squeeze
// through the code page too.
#include <string>

#include "windows_utf16.h"

namespace {

// The UTF-8 of `wide` in `buffer` (`size` bytes with the terminator), cut at
// a character boundary when it does not fit; returns the bytes written.
int NarrowInto(const std::wstring& wide, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    int used = 0;
    for (size_t i = 0; i < wide.size();) {
        size_t units = (IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size()) ? 2 : 1;
        char encoded[8];
        int bytes = ::WideCharToMultiByte(CP_UTF8, 0, &wide[i], int(units), encoded, sizeof encoded, nullptr, nullptr);
        if (bytes <= 0 || used + bytes > size - 1) break;
        for (int b = 0; b < bytes; ++b) buffer[used + b] = encoded[b];
        used += bytes;
        i += units;
    }
    buffer[used] = '\0';
    return used;
}

}  // namespace

INT_PTR DialogBoxParamUtf8(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM parameter) {
    if (IS_INTRESOURCE(templateName)) {
        return ::DialogBoxParamW(instance, MAKEINTRESOURCEW(LOWORD(templateName)), owner, procedure, parameter);
    }
    return ::DialogBoxParamW(instance, lumo::Utf16FromUtf8(templateName).c_str(), owner, procedure, parameter);
}

BOOL SetWindowTextUtf8(HWND window, LPCSTR text) { return ::SetWindowTextW(window, lumo::Utf16FromUtf8(text).c_str()); }

int GetWindowTextUtf8(HWND window, LPSTR buffer, int size) {
    int length = ::GetWindowTextLengthW(window);
    std::wstring wide(size_t(length > 0 ? length : 0) + 1, L'\0');
    int copied = ::GetWindowTextW(window, &wide[0], int(wide.size()));
    wide.resize(size_t(copied > 0 ? copied : 0));
    return NarrowInto(wide, buffer, size);
}

namespace lumo {

std::wstring Utf16FromUtf8(LPCSTR text) {
    if (!text || !*text) return std::wstring();
    int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], length);
    wide.resize(size_t(length) - 1);
    return wide;
}

}  // namespace lumo
