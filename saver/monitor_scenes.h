// The monitors the full-screen saver gives a window and a scene each.
#pragma once

#include <vector>

#include "platform/win32.h"

struct MonitorScene {
    RECT rect{};            // screen coordinates
    bool primary = false;
    int pixelsPerInch = 0;  // 0 when the system does not know
};

// The monitors as the system lists them, the primary first.
std::vector<MonitorScene> ListedMonitors();

// What gets a scene of its own, from such a list: the primary first, then
// the others in their order; empty monitors and any that lies wholly inside
// another (a clone showing part of the same picture) get none. At most
// kMaxMonitorScenes.
std::vector<MonitorScene> ArrangeMonitorScenes(const std::vector<MonitorScene>& listed);
constexpr size_t kMaxMonitorScenes = 16;

// True when one window over the whole screen, the screen's size
// (SM_CXSCREEN by SM_CYSCREEN at 0,0), shows what the monitors show.
bool OneScreenWindowCovers(const std::vector<MonitorScene>& scenes, int screenWidth, int screenHeight);
