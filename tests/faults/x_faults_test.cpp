// The program against faults of its X surroundings: the server going away,
// signals, the preview host destroyed or on another screen, the keyboard
// held by another client, and screens of extreme sizes.
#include "support/saver_run.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <string>

namespace faults {
namespace {

using lumo_test::Pause;
using lumo_test::SaverRun;

class XFaultTest : public SaverRun {};

// The server killed while the program runs in each of its modes: it ends
// within a second with 0, and its exit hook, which needs no X, still
// stores the next seed.
enum class Mode { kFullScreen, kPreview, kDialog, kHack };

class ServerLossTest : public SaverRun, public ::testing::WithParamInterface<Mode> {};

TEST_P(ServerLossTest, EndsWithinASecondAndStoresTheSeed) {
    StartServer({"640x480x24"});
    switch (GetParam()) {
        case Mode::kFullScreen:
            Run({"/s"});
            ASSERT_NE(FindSaverWindow(), 0u);
            break;
        case Mode::kPreview:
            Run({"/p", std::to_string(x->CreatePlainWindow(0, 0, 152, 112))});
            break;
        case Mode::kDialog:
            Run({});
            ASSERT_NE(x->FindWindow("LumoDialog", "", 10000), 0u);
            break;
        case Mode::kHack:
            Run({"--root"});
            break;
    }
    Pause(500);
    ASSERT_TRUE(StillRunning(0));
    x.reset();
    server->Kill();
    const auto killed = std::chrono::steady_clock::now();
    EXPECT_TRUE(EndsWithZero(1000));
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(1));
    EXPECT_NE(ReadStore().find("\"RandomSeed\"=hex:"), std::string::npos) << ReadStore();
}

INSTANTIATE_TEST_SUITE_P(Modes, ServerLossTest,
                         ::testing::Values(Mode::kFullScreen, Mode::kPreview, Mode::kDialog, Mode::kHack),
                         [](const ::testing::TestParamInfo<Mode>& info) -> std::string {
                             switch (info.param) {
                                 case Mode::kFullScreen: return "FullScreen";
                                 case Mode::kPreview: return "Preview";
                                 case Mode::kDialog: return "Dialog";
                                 case Mode::kHack: return "Hack";
                             }
                             return "";
                         });

TEST_F(XFaultTest, SigtermEndsTheSaverAtOnceWithZero) {
    StartServer();
    for (const char* mode : {"/s", "/p"}) {
        Window host = x->CreatePlainWindow(0, 0, 152, 112);
        if (std::string(mode) == "/p") {
            Run({mode, std::to_string(host)});
        } else {
            Run({mode});
            ASSERT_NE(FindSaverWindow(), 0u);
        }
        Pause(300);
        ASSERT_TRUE(StillRunning(0)) << mode;
        kill(program->Pid(), SIGTERM);
        EXPECT_TRUE(EndsWithZero(1000)) << mode;
        XDestroyWindow(x->display(), host);
        x->Sync();
    }
}

// True once the process catches this signal (its SigCgt mask in /proc);
// waits up to timeoutMs.
bool CatchesSignal(pid_t pid, int signal, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) != 0) continue;
            if ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) return true;
        }
        Pause(2);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// With the server grabbed, the program stalls in its first X request, before
// it has any window: a stop signal then must still end it cleanly, with the
// seed stored as on any other exit.
TEST_F(XFaultTest, StopSignalBeforeAnyWindowEndsWithZeroAndStoresTheSeed) {
    StartServer();
    Window host = x->CreatePlainWindow(0, 0, 152, 112);
    const std::vector<std::vector<std::string>> runs = {{"/s"}, {"/c"}, {"/a"}, {"/p", std::to_string(host)}};
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const auto& arguments : runs) {
            SCOPED_TRACE(arguments[0] + " signal " + std::to_string(signal));
            std::remove(StorePath().c_str());
            XGrabServer(x->display());
            x->Sync();
            Run(arguments);
            EXPECT_TRUE(CatchesSignal(program->Pid(), signal, 2000)) << "no handler while starting";
            kill(program->Pid(), signal);
            Pause(50);
            XUngrabServer(x->display());
            x->Sync();
            EXPECT_TRUE(EndsWithZero(3000));
            EXPECT_NE(ReadStore().find("\"RandomSeed\"=hex:"), std::string::npos) << ReadStore();
        }
    }
}

TEST_F(XFaultTest, DestroyingThePreviewHostEndsThePreview) {
    StartServer();
    Window host = x->CreatePlainWindow(10, 10, 152, 112);
    Run({"/p", std::to_string(host)});
    ASSERT_TRUE(StillRunning(800)) << "the preview ended before its host";
    XDestroyWindow(x->display(), host);
    x->Sync();
    EXPECT_TRUE(EndsWithZero(2000));
}

TEST_F(XFaultTest, PreviewOfADestroyedWindowEndsAtOnce) {
    StartServer();
    Window gone = x->CreatePlainWindow(10, 10, 152, 112);
    XDestroyWindow(x->display(), gone);
    x->Sync();
    Run({"/p", std::to_string(gone)});
    EXPECT_TRUE(EndsWithZero());
}

TEST_F(XFaultTest, PreviewHostOnTheSecondScreenIsServedOrRefusedCleanly) {
    StartServer({"320x240x24", "400x300x24"});
    Display* display = x->display();
    ASSERT_EQ(ScreenCount(display), 2);
    Window host = XCreateSimpleWindow(display, RootWindow(display, 1), 0, 0, 152, 112, 0, 0, 0);
    XMapWindow(display, host);
    x->Sync();
    Run({"/p", std::to_string(host)});
    if (StillRunning(1500)) {
        // Served: the preview lives in its host and goes with it.
        XDestroyWindow(display, host);
        x->Sync();
    }
    EXPECT_TRUE(EndsWithZero(2000));
}

TEST_F(XFaultTest, KeyboardHeldByAnotherClientStillLetsTheSaverRunAndEndOnTheMouse) {
    StartServer();
    ASSERT_EQ(XGrabKeyboard(x->display(), x->root(), True, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    x->Sync();
    Run({"/s"});
    ASSERT_NE(FindSaverWindow(), 0u);
    EXPECT_TRUE(StillRunning(1000));
    x->Click(1);
    EXPECT_TRUE(EndsWithZero());
}

// Too little address space for a whole frame of a large screen, so neither
// the shared-memory segment nor a plain image of the screen can be had: the
// saver goes on (drawing in bands) and ends with 0 on a click.
TEST_F(XFaultTest, LowMemoryOnALargeScreenKeepsTheSaverRunning) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves far more address space than the limit leaves";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer reserves far more address space than the limit leaves";
#endif
#endif
    StartServer({"8192x8192x24"});
    limits = {{RLIMIT_AS, 250000ull * 1024}};
    Run({"/s"});
    ASSERT_NE(FindSaverWindow(20000), 0u);
    EXPECT_TRUE(StillRunning(2000));
    x->Click(1);
    EXPECT_TRUE(EndsWithZero(10000));
}

// Xvfb accepts both sizes; a 16384 by 16384 desktop is captured whole.
class ScreenSizeTest : public SaverRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScreenSizeTest, SaverRunsAndEndsOnAClick) {
    StartServer({GetParam()});
    Run({"/s"});
    Window window = FindSaverWindow(60000);
    ASSERT_NE(window, 0u);
    const std::string size = GetParam();
    const int width = std::stoi(size);
    const int height = std::stoi(size.substr(size.find('x') + 1));
    lumo_test::WindowGeometry geometry = x->Geometry(window);
    EXPECT_EQ(geometry.width, width);
    EXPECT_EQ(geometry.height, height);
    EXPECT_TRUE(StillRunning(1000));
    x->Click(1);
    EXPECT_TRUE(EndsWithZero(20000));
}

INSTANTIATE_TEST_SUITE_P(Extremes, ScreenSizeTest, ::testing::Values("1x1x24", "16384x16384x24"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "1x1x24" ? "OnePixel" : "Largest";
                         });

}  // namespace
}  // namespace faults
