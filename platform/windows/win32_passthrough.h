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
