// Finding the monitors and choosing which get a scene.
#include "saver/monitor_scenes.h"

#include <algorithm>

#include "platform/monitor_density.h"

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // An unreadable monitor is skipped with TRUE, since FALSE would also lose those after it.
    if (!::GetMonitorInfo(monitor, &info)) return TRUE;
    MonitorScene scene;
    scene.rect = info.rcMonitor;
    scene.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    scene.pixelsPerInch = MonitorPixelsPerInch(monitor);
    // `data` is the address of the vector local to ListedMonitors, which outlives the enumeration.
    reinterpret_cast<std::vector<MonitorScene>*>(data)->push_back(scene);
    return TRUE;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Of two monitors with the same rectangle only the first counts.
bool CoveredByAnother(const std::vector<MonitorScene>& listed, size_t index) {
    for (size_t other = 0; other < listed.size(); ++other) {
        if (other == index || !Inside(listed[index].rect, listed[other].rect)) continue;
        // Equal rectangles lie inside each other: index 0 meets 1, which is not earlier, and
        // stays; index 1 meets 0 and goes. Without the index test both would go.
        if (!Inside(listed[other].rect, listed[index].rect) || other < index) return true;
    }
    return false;
}

}  // namespace

std::vector<MonitorScene> ListedMonitors() {
    std::vector<MonitorScene> listed;
    ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&listed));
    std::stable_partition(listed.begin(), listed.end(), [](const MonitorScene& m) { return m.primary; });
    return listed;
}

std::vector<MonitorScene> ArrangeMonitorScenes(const std::vector<MonitorScene>& listed) {
    std::vector<MonitorScene> kept;
    for (size_t i = 0; i < listed.size(); ++i) {
        // Compared with the full list, not with `kept`, so a small clone listed before its larger
        // monitor is dropped as well.
        if (::IsRectEmpty(&listed[i].rect) || CoveredByAnother(listed, i)) continue;
        kept.push_back(listed[i]);
    }
    // Done before the cut to kMaxMonitorScenes, so a primary listed late is not cut off; stable,
    // to keep the others' order.
    std::stable_partition(kept.begin(), kept.end(), [](const MonitorScene& m) { return m.primary; });
    if (kept.size() > kMaxMonitorScenes) kept.resize(kMaxMonitorScenes);
    return kept;
}

bool OneScreenWindowCovers(const std::vector<MonitorScene>& scenes, int screenWidth, int screenHeight) {
    // With no monitor known, the single window of the screen's size is the fallback.
    if (scenes.empty()) return true;
    const RECT& only = scenes.front().rect;
    return scenes.size() == 1 && only.left == 0 && only.top == 0 && only.right == screenWidth &&
           only.bottom == screenHeight;
}
