// The one platform header the saver's code includes.
// On Windows it is the real API; on Linux it is our own declaration of the
// same subset, implemented over Xlib in platform/linux/.
#pragma once

#ifdef _WIN32
#include "windows/win32_passthrough.h"
#else
#include "subset/win32_subset.h"
#endif
