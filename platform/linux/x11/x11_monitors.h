// The monitors of the X screen: RandR's monitors (RandR 1.5), else
// Xinerama's screens, else the whole screen as one monitor. Read once per
// layer, on first use; each gets an HMONITOR of its own.
#pragma once

#include <vector>

#include "../../subset/win32_subset.h"

namespace lumo {

struct MonitorRecord {
    HMONITOR handle = nullptr;
    RECT rect{};          // in root-window coordinates
    bool primary = false;
    int widthMm = 0;      // physical size; 0 when the server does not know it
    int heightMm = 0;
};

struct MonitorList {
    bool read = false;
    std::vector<MonitorRecord> records;  // the primary first
};

// The screen's monitors, read on the first call; empty without a display.
const std::vector<MonitorRecord>& Monitors();
const MonitorRecord* FindMonitor(HMONITOR handle);

// Pixels per inch of a monitor along its width, from its physical size;
// 0 when that is unknown.
int PixelsPerInchOf(const MonitorRecord& monitor);

}  // namespace lumo
