// Realising a context's palette when no window layer manages the system
// palette: nothing is mapped into it, as on a true-colour Windows screen.
#include "linux_gdi_state.h"

UINT RealizePalette(HDC dc) {
    (void)dc;
    return 0;
}
