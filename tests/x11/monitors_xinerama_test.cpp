// On a server without RandR the monitors are Xinerama's screens, the first
// one primary and none with a known density.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/monitor_density.h"
#include "platform/win32.h"
#include "support/xvfb_server.h"

namespace {

// Starts an X server with two screens of different sizes, RandR off and Xinerama on, then checks
// the monitors that the Win32 calls list. The environment serves the whole test program: the
// server is started before the first test runs and stopped after the last. The test collects the
// handles through a callback and asks for the details of each.
class XineramaServer : public ::testing::Environment {
public:
    void SetUp() override {
        server = std::make_unique<lumo_test::XvfbServer>(std::vector<std::string>{"1024x768x24", "800x600x24"}, true,
                                                          true, std::vector<std::string>{"-extension", "RANDR", "+xinerama"});
        ASSERT_TRUE(server->Running());
    }
    void TearDown() override { server.reset(); }
    std::unique_ptr<lumo_test::XvfbServer> server;
};

::testing::Environment* const xvfb = ::testing::AddGlobalTestEnvironment(new XineramaServer);

// The data argument carries the address of the caller's vector, and TRUE asks for the next
// monitor, so the handles keep the order of the enumeration.
BOOL CALLBACK Collect(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    reinterpret_cast<std::vector<HMONITOR>*>(data)->push_back(monitor);
    return TRUE;
}

TEST(XineramaMonitors, AreTheScreensXineramaReportsTheFirstPrimary) {
    std::vector<HMONITOR> listed;
    ASSERT_TRUE(EnumDisplayMonitors(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&listed)));
    ASSERT_EQ(listed.size(), 2u);
    // This server lays its screens over one another from the origin.
    const LONG sizes[2][2] = {{1024, 768}, {800, 600}};
    // Order matters: monitor 0 must be the 1024 by 768 screen and the only primary one. A density
    // of 0 means unknown.
    for (size_t i = 0; i < 2; ++i) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetMonitorInfo(listed[i], &info));
        EXPECT_EQ(info.rcMonitor.right - info.rcMonitor.left, sizes[i][0]) << i;
        EXPECT_EQ(info.rcMonitor.bottom - info.rcMonitor.top, sizes[i][1]) << i;
        EXPECT_EQ(info.dwFlags, i == 0 ? DWORD(MONITORINFOF_PRIMARY) : 0u) << i;
        EXPECT_EQ(MonitorPixelsPerInch(listed[i]), 0) << i;
    }
}

}  // namespace
