// The display settings' DPI. A program that declares itself DPI-aware
// (its manifest) reads the real figure; without the declaration Windows
// would answer 96 and stretch the windows instead.
#include "../monitor_density.h"

int MonitorPixelsPerInch(HMONITOR) {
    HDC screen = ::GetDC(nullptr);
    if (!screen) return 0;
    int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}
