// Windows target: the subset is the real Win32 API.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <imm.h>
#include <stdlib.h>

// WINNLSEnableIME lives in user32 but newer SDK headers no longer declare it.
extern "C" BOOL WINAPI WINNLSEnableIME(HWND window, BOOL enable);

// Dialogs and window texts take UTF-8 strings, as on Linux; they go through
// the wide entry points (windows_text.cpp). Global names, like the entry
// points they stand in for: a framework member named SetWindowText is then
// renamed along with the function, just as <windows.h> renames it to
// SetWindowTextA.
INT_PTR DialogBoxParamUtf8(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM parameter);
BOOL SetWindowTextUtf8(HWND window, LPCSTR text);
int GetWindowTextUtf8(HWND window, LPSTR buffer, int size);
#undef DialogBoxParam
#undef SetWindowText
#undef GetWindowText
#define DialogBoxParam DialogBoxParamUtf8
#define DialogBoxParamA DialogBoxParamUtf8
#define SetWindowText SetWindowTextUtf8
#define SetWindowTextA SetWindowTextUtf8
#define GetWindowText GetWindowTextUtf8
#define GetWindowTextA GetWindowTextUtf8
