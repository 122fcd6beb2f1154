// The host's window handle from the preview switch's argument.
#pragma once

#include "platform/win32.h"

// Reads a signed decimal number: leading white space skipped, one optional
// sign, digits up to the first other character; no digits give 0. Window
// handles are 32-bit values, so a number outside the 32-bit range (signed or
// unsigned) names no window and gives 0 as well.
HWND PreviewHandleFromText(LPCSTR text);
