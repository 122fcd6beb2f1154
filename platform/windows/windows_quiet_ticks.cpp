// Windows delivers every WM_TIMER at its time: a quiet tick costs a wake-up
// there, and the picture is the same.
#include "../quiet_ticks.h"

BOOL SetQuietTicks(HWND, UINT_PTR, UINT) { return FALSE; }
