// Per-thread last error, the millisecond clock, the process id and Sleep.
#include <unistd.h>

#include <ctime>

#include "../../subset/win32_subset.h"

// The command line, filled in by main() as the C runtime does on Windows.
int __argc = 0;
char** __argv = nullptr;

namespace {
thread_local DWORD lastError = 0;
}

DWORD GetLastError() { return lastError; }
void SetLastError(DWORD error) { lastError = error; }

// As on Windows, milliseconds since an arbitrary start, wrapping at 2^32.
DWORD GetTickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return DWORD(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

DWORD GetCurrentProcessId() { return DWORD(getpid()); }

void Sleep(DWORD milliseconds) {
    timespec pause{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0) {
    }
}
