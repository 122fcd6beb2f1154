// The monitors of the X screen, and the Win32 monitor calls over them.
// Under the Wayland backend each output is a monitor.
// RandR 1.5 knows the monitors as the user arranged them (including ones
// made with `xrandr --setmonitor`); older servers and Xinerama setups
// offer Xinerama's screens; a server with neither is one monitor.
#include "x11_monitors.h"

#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdint>

#include "../../monitor_density.h"
#include "../base/linux_backend.h"
#include "../layer_state.h"
#include "../wayland/wl_backend.h"
#include "x11_connection.h"
#include "x11_window_state.h"

using namespace lumo;

namespace {

MonitorRecord NewRecord(int x, int y, int width, int height, bool primary, int widthMm, int heightMm) {
    MonitorRecord record;
    record.handle = reinterpret_cast<HMONITOR>((NextHandleSerial(kTagMonitor) << 8) | kTagMonitor);
    record.rect = RECT{x, y, x + width, y + height};
    record.primary = primary;
    record.widthMm = widthMm;
    record.heightMm = heightMm;
    return record;
}

bool ReadRandrMonitors(Display* display, ::Window root, std::vector<MonitorRecord>& records) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor))
        return false;
    if (major < 1 || (major == 1 && minor < 5)) return false;
    int count = 0;
    XErrorTrap trap;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    if (trap.Failed() || !monitors) return false;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        if (m.width <= 0 || m.height <= 0) continue;
        records.push_back(NewRecord(m.x, m.y, m.width, m.height, m.primary != 0, m.mwidth, m.mheight));
    }
    XRRFreeMonitors(monitors);
    return !records.empty();
}

bool ReadXineramaScreens(Display* display, std::vector<MonitorRecord>& records) {
    int eventBase = 0, errorBase = 0;
    if (!XineramaQueryExtension(display, &eventBase, &errorBase) || !XineramaIsActive(display)) return false;
    int count = 0;
    XineramaScreenInfo* screens = XineramaQueryScreens(display, &count);
    if (!screens) return false;
    // Xinerama knows no physical sizes; its first screen is the primary one.
    for (int i = 0; i < count; ++i) {
        const XineramaScreenInfo& s = screens[i];
        if (s.width <= 0 || s.height <= 0) continue;
        records.push_back(NewRecord(s.x_org, s.y_org, s.width, s.height, records.empty(), 0, 0));
    }
    XFree(screens);
    return !records.empty();
}

void ReadMonitors(std::vector<MonitorRecord>& records) {
    // On Wayland each output is a monitor, the first the primary one.
    if (OnWayland()) {
        for (const WaylandMonitor& output : WaylandMonitors()) {
            const RECT& rect = output.rect;
            records.push_back(NewRecord(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                        records.empty(), output.widthMm, output.heightMm));
        }
        return;
    }
    X11Connection& x = X11();
    if (!x.display) return;
    if (ReadRandrMonitors(x.display, x.root, records) || ReadXineramaScreens(x.display, records)) {
        // As on Windows, the primary monitor comes first; without one the
        // first the server named stands in for it.
        auto primary = std::find_if(records.begin(), records.end(), [](const MonitorRecord& r) { return r.primary; });
        if (primary == records.end()) primary = records.begin();
        primary->primary = true;
        std::rotate(records.begin(), primary, primary + 1);
        for (auto r = records.begin() + 1; r != records.end(); ++r) r->primary = false;
        return;
    }
    records.push_back(NewRecord(0, 0, x.width, x.height, true, DisplayWidthMM(x.display, x.screen),
                                DisplayHeightMM(x.display, x.screen)));
}

int64_t OverlapArea(const RECT& a, const RECT& b) {
    int64_t width = int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
    int64_t height = int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

int64_t DistanceSquared(const RECT& a, const RECT& b) {
    int64_t dx = std::max<int64_t>({0, int64_t(a.left) - b.right, int64_t(b.left) - a.right});
    int64_t dy = std::max<int64_t>({0, int64_t(a.top) - b.bottom, int64_t(b.top) - a.bottom});
    return dx * dx + dy * dy;
}

// Where a window of ours or a foreign one lies, in root coordinates.
bool WindowRectOnRoot(HWND handle, RECT* rect) {
    X11Connection& x = X11();
    ::Window xwindow = XWindowOfHandle(handle);
    if (!x.display || !xwindow) return false;
    XErrorTrap trap;
    XWindowAttributes attributes{};
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    Status ok = XGetWindowAttributes(x.display, xwindow, &attributes);
    Bool translated = ok && XTranslateCoordinates(x.display, xwindow, x.root, 0, 0, &rootX, &rootY, &child);
    if (trap.Failed() || !ok || !translated) return false;
    *rect = RECT{rootX, rootY, rootX + attributes.width, rootY + attributes.height};
    return true;
}

}  // namespace

namespace lumo {

const std::vector<MonitorRecord>& Monitors() {
    MonitorList& list = Layer().monitors;
    if (!list.read) {
        list.read = true;
        ReadMonitors(list.records);
    }
    return list.records;
}

const MonitorRecord* FindMonitor(HMONITOR handle) {
    if (!handle) return nullptr;
    for (const MonitorRecord& record : Monitors())
        if (record.handle == handle) return &record;
    return nullptr;
}

int PixelsPerInchOf(const MonitorRecord& monitor) {
    if (monitor.widthMm <= 0) return 0;
    // 25.4 mm to the inch, rounded to the nearest whole pixel.
    int64_t pixels = int64_t(monitor.rect.right) - monitor.rect.left;
    return int((pixels * 254 + monitor.widthMm * 5) / (int64_t(monitor.widthMm) * 10));
}

}  // namespace lumo

// As on Windows, without a clip rectangle or context every monitor is
// reported, the primary first, each with its rectangle in screen
// coordinates; the callback may stop the enumeration by returning FALSE.
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data) {
    if (!callback) return FALSE;
    const std::vector<MonitorRecord>& monitors = Monitors();
    if (monitors.empty()) return FALSE;
    const std::vector<MonitorRecord> snapshot = monitors;  // a callback may reset the layer
    for (const MonitorRecord& monitor : snapshot) {
        RECT rect = monitor.rect;
        if (clip && !IntersectRect(&rect, &rect, clip)) continue;
        if (!callback(monitor.handle, dc, &rect, data)) break;
    }
    return TRUE;
}

BOOL GetMonitorInfoA(HMONITOR handle, LPMONITORINFO info) {
    const MonitorRecord* monitor = FindMonitor(handle);
    if (!monitor || !info || info->cbSize < sizeof(MONITORINFO)) return FALSE;
    info->rcMonitor = monitor->rect;
    info->rcWork = monitor->rect;  // no task bars are known to reserve any of it
    info->dwFlags = monitor->primary ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

// The monitor that shows most of the window; for a window on none of them,
// as the flags ask: none, the primary, or the nearest.
HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
    const std::vector<MonitorRecord>& monitors = Monitors();
    if (monitors.empty()) return nullptr;
    RECT rect{};
    if (!WindowRectOnRoot(window, &rect)) return flags == MONITOR_DEFAULTTONULL ? nullptr : monitors.front().handle;
    const MonitorRecord* best = nullptr;
    int64_t bestArea = 0;
    for (const MonitorRecord& monitor : monitors) {
        int64_t area = OverlapArea(rect, monitor.rect);
        if (area > bestArea) best = &monitor, bestArea = area;
    }
    if (best) return best->handle;
    if (flags == MONITOR_DEFAULTTONULL) return nullptr;
    if (flags == MONITOR_DEFAULTTOPRIMARY) return monitors.front().handle;
    best = &monitors.front();
    for (const MonitorRecord& monitor : monitors)
        if (DistanceSquared(rect, monitor.rect) < DistanceSquared(rect, best->rect)) best = &monitor;
    return best->handle;
}

int MonitorPixelsPerInch(HMONITOR handle) {
    const MonitorRecord* monitor = FindMonitor(handle);
    return monitor ? PixelsPerInchOf(*monitor) : 0;
}
