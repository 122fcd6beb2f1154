// The two readings of the command line the saver makes itself: which
// one-letter switch an argument names, and the host's window handle that
// follows the preview switch.
#pragma once

#include "platform/win32.h"

// 1 when `argument` names the one-letter switch `letter`: one leading "-" or
// "/" is skipped, and only the next character counts, without regard to
// case. "/S", "-s", "Screen" and "/s:1234" all name "s".
int MatchSwitch(LPCSTR argument, LPCSTR letter);

// Reads a signed decimal number: leading white space skipped, one optional
// sign, digits up to the first other character; no digits give 0. Window
// handles are 32-bit values, so a number outside the 32-bit range (signed or
// unsigned) names no window and gives 0 as well.
HWND PreviewHandleFromText(LPCSTR text);
