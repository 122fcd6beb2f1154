// The X server's own screen saver against the program: the running
// full-screen saver holds it off and leaves its settings as they were; the
// dialog and the preview let it start as any other window would.
#include "support/saver_run.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <string>
#include <vector>

namespace faults {
namespace {

using lumo_test::Pause;
using lumo_test::PollUntil;
using lumo_test::SaverRun;

constexpr int kServerTimeoutSeconds = 2;

struct ServerSaverSettings {
    int timeout = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
    bool operator==(const ServerSaverSettings& other) const {
        return timeout == other.timeout && interval == other.interval && preferBlanking == other.preferBlanking &&
               allowExposures == other.allowExposures;
    }
};

class ServerSaverTest : public SaverRun {
protected:
    ServerSaverSettings Settings() {
        ServerSaverSettings settings;
        XGetScreenSaver(x->display(), &settings.timeout, &settings.interval, &settings.preferBlanking,
                        &settings.allowExposures);
        return settings;
    }

    bool ServerSaverOn() {
        XScreenSaverInfo info{};
        return XScreenSaverQueryInfo(x->display(), x->root(), &info) && info.state == ScreenSaverOn;
    }

    // The server's pattern (xset s 2 0; xset s noblank), idle from now on.
    void ArmServerSaver() {
        XSetScreenSaver(x->display(), kServerTimeoutSeconds, 0, DontPreferBlanking, AllowExposures);
        XResetScreenSaver(x->display());
        x->Sync();
    }
};

TEST_F(ServerSaverTest, FullScreenSaverHoldsTheServersSaverOffAndLeavesItsSettings) {
    StartServer();
    ArmServerSaver();
    const ServerSaverSettings before = Settings();
    Run({"/s"});
    ASSERT_NE(FindSaverWindow(), 0u);
    for (int waited = 0; waited < 3 * kServerTimeoutSeconds * 1000; waited += 100) {
        ASSERT_FALSE(ServerSaverOn()) << "the server's saver started after " << waited << " ms";
        Pause(100);
    }
    ASSERT_TRUE(StillRunning(0));
    MoveMouse();
    EXPECT_TRUE(EndsWithZero());
    EXPECT_TRUE(Settings() == before);
    // Its timeout runs as before once the saver is gone.
    EXPECT_TRUE(PollUntil([&] { return ServerSaverOn(); }, 2 * kServerTimeoutSeconds * 1000));
}

TEST_F(ServerSaverTest, FullScreenSaverEndsTheServersSaverAlreadyShowing) {
    StartServer();
    ArmServerSaver();
    XForceScreenSaver(x->display(), ScreenSaverActive);
    x->Sync();
    ASSERT_TRUE(ServerSaverOn());
    Run({"/s"});
    EXPECT_TRUE(PollUntil([&] { return !ServerSaverOn(); }, 3000));
    EXPECT_TRUE(StillRunning(0));
}

// Neither the dialog nor the preview refuses the screen saver.
TEST_F(ServerSaverTest, DialogAndPreviewLetTheServersSaverStart) {
    StartServer();
    Window host = x->CreatePlainWindow(0, 0, 152, 112);
    const std::vector<std::vector<std::string>> runs = {{"/c"}, {"/p", std::to_string(host)}};
    for (const auto& arguments : runs) {
        SCOPED_TRACE(arguments[0]);
        ArmServerSaver();
        Run(arguments);
        EXPECT_TRUE(PollUntil([&] { return ServerSaverOn(); }, 3 * kServerTimeoutSeconds * 1000));
        EXPECT_TRUE(StillRunning(0));
        program.reset();
        XResetScreenSaver(x->display());
        x->Sync();
    }
}

}  // namespace
}  // namespace faults
