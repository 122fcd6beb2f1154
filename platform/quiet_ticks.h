// Ticks known in advance to change nothing on the screen. A window's timer
// may be told how many of its next ticks are such; the program need not be
// woken for them. Windows delivers every tick at its time, which shows the
// same picture. The Linux layer sleeps until the first tick that changes
// something and then delivers the ticks it slept through, one message each
// and in order, before that one; whatever wakes the program earlier (input,
// a signal, a message) finds the ticks due by then delivered first, so every
// tick still runs before anything that came after its time.
#pragma once

#include "win32.h"

// The next quietTicks ticks of the window's timer timerId change nothing
// that can be seen. False when the platform delivers every tick at its
// time anyway (so there is no point in working the count out) or has no
// such timer.
BOOL SetQuietTicks(HWND window, UINT_PTR timerId, UINT quietTicks);
