// How dense a monitor's pixels are, as each system measures it: on Windows
// the dots per inch of the display settings (one figure for the whole
// system, since the program declares itself aware of the system's DPI); on
// X the monitor's width in pixels over its physical width.
#pragma once

#include "win32.h"

// Pixels per inch of the monitor; 0 when the system does not know.
int MonitorPixelsPerInch(HMONITOR monitor);
