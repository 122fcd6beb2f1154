// TEMPORARY: link-only stand-ins for the cast and the tick, which have not
// landed yet. The tests here never run a tick and build no cast.
#include "saver/saver_wnd.h"

__attribute__((weak)) void CSaverWnd::SetUpCast() {}
__attribute__((weak)) void CSaverWnd::SortSlotsByY() {}
__attribute__((weak)) void CSaverWnd::OnTimer(UINT_PTR) {}
