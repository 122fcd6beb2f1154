// TEMPORARY until the shared test support (tests/support/) lands: starts a
// private Xvfb for this test process on first use and stops it at exit.
#pragma once

#include "platform/win32.h"

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// True once DISPLAY names a running private server.
bool TestDisplayAvailable();
