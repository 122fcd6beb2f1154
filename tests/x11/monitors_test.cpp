// The monitors of the X screen as the layer's Win32 monitor calls report
// them: RandR's monitors (set here as `xrandr --setmonitor` sets them), the
// primary first, with their density; the whole screen when nothing else is
// known; Xinerama's screens on a server without RandR; and the monitor a
// window lies on.
#include <gtest/gtest.h>

#include <X11/extensions/Xrandr.h>

#include <memory>
#include <vector>

#include "platform/monitor_density.h"
#include "support/layer_environment.h"
#include "support/x11_client.h"

namespace {

constexpr int kScreenWidth = 4480;
constexpr int kScreenHeight = 1440;

::testing::Environment* const xvfb = lumo_test::AddXvfbWithFreshLayerPerCase(kScreenWidth, kScreenHeight, 24);

struct Listed {
    HMONITOR handle;
    RECT rect;
};

BOOL CALLBACK Collect(HMONITOR monitor, HDC, LPRECT rect, LPARAM data) {
    reinterpret_cast<std::vector<Listed>*>(data)->push_back({monitor, *rect});
    return TRUE;
}

std::vector<Listed> Enumerated() {
    std::vector<Listed> listed;
    EXPECT_TRUE(EnumDisplayMonitors(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&listed)));
    return listed;
}

void ExpectRect(const RECT& rect, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

MONITORINFO InfoOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(GetMonitorInfo(monitor, &info));
    return info;
}

// Monitors set by another client, as xrandr --setmonitor does; they stay on
// the server (it never resets) until the case removes them.
class RandrMonitors : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(x.display(), nullptr); }
    void TearDown() override {
        for (Atom name : made) XRRDeleteMonitor(x.display(), x.root(), name);
        x.Sync();
    }
    // With the screen's one output when `withOutput`, as a real monitor has.
    void SetMonitor(const char* name, int left, int top, int width, int height, int widthMm, bool primary,
                    bool withOutput) {
        Display* display = x.display();
        XRRMonitorInfo* monitor = XRRAllocateMonitor(display, withOutput ? 1 : 0);
        monitor->name = XInternAtom(display, name, False);
        monitor->primary = primary;
        monitor->x = left;
        monitor->y = top;
        monitor->width = width;
        monitor->height = height;
        monitor->mwidth = widthMm;
        monitor->mheight = widthMm * height / width;
        if (withOutput) {
            XRRScreenResources* resources = XRRGetScreenResources(display, x.root());
            ASSERT_GE(resources->noutput, 1);
            monitor->outputs[0] = resources->outputs[0];
            XRRFreeScreenResources(resources);
        }
        XRRSetMonitor(display, x.root(), monitor);
        XFree(monitor);
        x.Sync();
        made.push_back(XInternAtom(display, name, False));
    }
    lumo_test::X11Client x;
    std::vector<Atom> made;
};

TEST_F(RandrMonitors, AScreenOfOneMonitorIsThatMonitor) {
    std::vector<Listed> listed = Enumerated();
    ASSERT_EQ(listed.size(), 1u);
    ExpectRect(listed[0].rect, 0, 0, kScreenWidth, kScreenHeight);
    MONITORINFO info = InfoOf(listed[0].handle);
    ExpectRect(info.rcMonitor, 0, 0, kScreenWidth, kScreenHeight);
    EXPECT_EQ(info.dwFlags, DWORD(MONITORINFOF_PRIMARY));
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    // The server's own size: the default 96 pixels per inch.
    EXPECT_NEAR(MonitorPixelsPerInch(listed[0].handle), 96, 1);
}

TEST_F(RandrMonitors, MonitorsOfUnequalSizesComePrimaryFirstWithTheirDensity) {
    SetMonitor("LEFT", 0, 0, 2560, 1440, 336, false, true);   // a 15-inch panel: 194 pixels per inch
    SetMonitor("RIGHT", 2560, 0, 1920, 1080, 508, true, false);  // 96 pixels per inch
    std::vector<Listed> listed = Enumerated();
    ASSERT_EQ(listed.size(), 2u);
    ExpectRect(listed[0].rect, 2560, 0, 4480, 1080);
    ExpectRect(listed[1].rect, 0, 0, 2560, 1440);
    EXPECT_EQ(InfoOf(listed[0].handle).dwFlags, DWORD(MONITORINFOF_PRIMARY));
    EXPECT_EQ(InfoOf(listed[1].handle).dwFlags, 0u);
    EXPECT_EQ(MonitorPixelsPerInch(listed[0].handle), 96);
    EXPECT_EQ(MonitorPixelsPerInch(listed[1].handle), 194);
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    // The virtual screen is the whole root window.
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), kScreenWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), kScreenHeight);
}

TEST_F(RandrMonitors, AMonitorOfUnknownSizeHasNoDensity) {
    SetMonitor("LEFT", 0, 0, 1920, 1080, 0, true, true);
    std::vector<Listed> listed = Enumerated();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(MonitorPixelsPerInch(listed[0].handle), 0);
}

TEST_F(RandrMonitors, AWindowBelongsToTheMonitorShowingMostOfIt) {
    SetMonitor("LEFT", 0, 0, 2560, 1440, 597, true, true);
    SetMonitor("RIGHT", 2560, 0, 1920, 1080, 508, false, false);
    std::vector<Listed> listed = Enumerated();
    ASSERT_EQ(listed.size(), 2u);
    HMONITOR left = listed[0].handle, right = listed[1].handle;

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "MonitorTestWindow";
    RegisterClass(&windowClass);
    HWND ours = CreateWindowEx(0, "MonitorTestWindow", "", WS_POPUP, 2400, 100, 400, 300, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(MonitorFromWindow(ours, MONITOR_DEFAULTTONULL), right);
    // A foreign window, as a daemon's window for a hack is.
    Window foreign = x.CreatePlainWindow(100, 100, 300, 200, true);
    x.Sync();
    EXPECT_EQ(MonitorFromWindow(reinterpret_cast<HWND>(foreign), MONITOR_DEFAULTTONULL), left);
    // In the part of the screen no monitor shows.
    Window unseen = x.CreatePlainWindow(4000, 1300, 50, 50, true);
    x.Sync();
    HWND unseenHandle = reinterpret_cast<HWND>(unseen);
    EXPECT_EQ(MonitorFromWindow(unseenHandle, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(unseenHandle, MONITOR_DEFAULTTOPRIMARY), left);
    EXPECT_EQ(MonitorFromWindow(unseenHandle, MONITOR_DEFAULTTONEAREST), right);
    DestroyWindow(ours);
    XDestroyWindow(x.display(), foreign);
    XDestroyWindow(x.display(), unseen);
    x.Sync();
}

TEST(MonitorCalls, RefuseHandlesThatNameNoMonitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
    EXPECT_FALSE(GetMonitorInfo(reinterpret_cast<HMONITOR>(uintptr_t(0x12345)), &info));
    std::vector<Listed> listed = Enumerated();
    ASSERT_FALSE(listed.empty());
    info.cbSize = 4;  // too small for the record
    EXPECT_FALSE(GetMonitorInfo(listed[0].handle, &info));
    EXPECT_FALSE(EnumDisplayMonitors(nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(MonitorPixelsPerInch(nullptr), 0);
}

// The callback may stop the enumeration, and a clip rectangle cuts each
// monitor's rectangle (skipping those it misses).
TEST_F(RandrMonitors, TheCallbackMayStopAndAClipCutsTheRectangles) {
    SetMonitor("LEFT", 0, 0, 2560, 1440, 597, true, true);
    SetMonitor("RIGHT", 2560, 0, 1920, 1080, 508, false, false);
    int calls = 0;
    auto first = [](HMONITOR, HDC, LPRECT, LPARAM data) -> BOOL {
        ++*reinterpret_cast<int*>(data);
        return FALSE;
    };
    EXPECT_TRUE(EnumDisplayMonitors(nullptr, nullptr, first, reinterpret_cast<LPARAM>(&calls)));
    EXPECT_EQ(calls, 1);
    RECT clip{2000, 1000, 3000, 1200};
    std::vector<Listed> clipped;
    EXPECT_TRUE(EnumDisplayMonitors(nullptr, &clip, Collect, reinterpret_cast<LPARAM>(&clipped)));
    ASSERT_EQ(clipped.size(), 2u);
    ExpectRect(clipped[0].rect, 2000, 1000, 2560, 1200);
    ExpectRect(clipped[1].rect, 2560, 1000, 3000, 1080);
    RECT nowhere{5000, 0, 5100, 100};
    clipped.clear();
    EXPECT_TRUE(EnumDisplayMonitors(nullptr, &nowhere, Collect, reinterpret_cast<LPARAM>(&clipped)));
    EXPECT_TRUE(clipped.empty());
}

}  // namespace
