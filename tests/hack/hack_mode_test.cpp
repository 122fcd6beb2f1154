// The built program as a screen-saver daemon runs it: drawing into a window
// of another client (here the test's own), with its picture from the image
// helper (a stand-in on $PATH that paints, fails or hangs), never ending on
// input, following its host's size, ending by the stop signal it was sent
// (after storing the seed) and with 0 when its host goes. Each case runs on a private Xvfb with a settings folder of
// its own.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_folder.h"
#include "support/x11_client.h"
#include "support/xvfb_server.h"

namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
// What the scene shows in place of a picture when the helper fails or hangs.
constexpr uint32_t kBlack = 0x000000;
// 37230 pixels, the most that one character can cover; more than that means at least two are in
// view.
constexpr int kSpriteArea = 170 * 219;

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The same form the helper writes to its log, so a window's id can be compared with a logged one
// as text.
std::string Hex(unsigned long id) {
    char text[32];
    snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// Leaves room for rounding by scaling or a palette: 0x008080 is (0, 128, 128) and passes, as do
// green and blue from 113 to 143 with red below 16. The helper's blue fails for its green of 0.
bool IsTeal(uint32_t rgb) {
    int red = int(rgb >> 16 & 0xFF), green = int(rgb >> 8 & 0xFF), blue = int(rgb & 0xFF);
    return red < 16 && green > 112 && green < 144 && blue > 112 && blue < 144;
}

size_t CountIf(const std::vector<uint32_t>& pixels, const std::function<bool(uint32_t)>& test) {
    size_t count = 0;
    for (uint32_t pixel : pixels) count += test(pixel) ? 1 : 0;
    return count;
}

// Compares only as far as the shorter vector goes. An empty reading therefore gives 0 and fails
// the tests that expect movement.
size_t CountDifferent(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i] ? 1 : 0;
    return count;
}

// Gives each test a private X server, a client connection that plays the daemon, and a settings
// folder that also takes the helper's log. A test usually creates a host window, writes the store
// if it needs one, calls Run, waits in ChildOf for the program's window, reads pixels and ends
// with StopsBySignal.
class HackModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = scratch.Path();
        ASSERT_FALSE(home.empty());
        // At 24 bits, so pixels can be compared with exact colours. Tests that need another size
        // or depth replace the server and the client themselves.
        server = std::make_unique<lumo_test::XvfbServer>(1024, 768, 24);
        ASSERT_TRUE(server->Running());
        x = std::make_unique<lumo_test::X11Client>();
        ASSERT_NE(x->display(), nullptr);
    }
    void TearDown() override {
        // The server goes last, because both the program and the client are connected to it. This
        // also runs after a SetUp that failed half-way, where resetting an empty pointer does
        // nothing.
        program.reset();
        x.reset();
        server.reset();
    }

    // Runs the program with the stand-in helper first on $PATH, in `mode`;
    // stderr joins stdout, so messages can be read back.
    void Run(const std::vector<std::string>& arguments, const std::string& helperMode = "paint",
             std::vector<std::string> environment = {}) {
        environment.push_back("DISPLAY=" + server->DisplayName());
        environment.push_back("XDG_CONFIG_HOME=" + home);
        environment.push_back("PATH=" LUMO_FAKE_HELPER_DIR ":" + std::string(getenv("PATH") ? getenv("PATH") : ""));
        environment.push_back("FAKE_IMAGE_HELPER=" + helperMode);
        environment.push_back("FAKE_IMAGE_HELPER_LOG=" + HelperLogPath());
        // The shell takes the program's path as $0 and its arguments as "$@", so they need no
        // quoting. exec replaces the shell, so Pid() is the program's own and the signals sent by
        // the tests reach it directly.
        std::vector<std::string> shellArguments = {"-c", "exec \"$0\" \"$@\" 2>&1", LUMO_PROGRAM};
        shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
        // Replaces the ChildProcess of an earlier Run. A test that needs two programs at once must
        // move the first one out beforehand.
        program = std::make_unique<lumo_test::ChildProcess>("/bin/sh", shellArguments, environment);
        ASSERT_TRUE(program->Started());
    }

    ::testing::AssertionResult EndsWith(int expectedCode, int timeoutMs = 3000) {
        int code = -1;
        if (!program->Wait(timeoutMs, &code)) return ::testing::AssertionFailure() << "still running";
        if (code != expectedCode) return ::testing::AssertionFailure() << "exit code " << code;
        return ::testing::AssertionSuccess();
    }
    // Waits the whole time if the program keeps running, so it also serves as a pause.
    bool StillRunning(int forMs) {
        int code = -1;
        return !program->Wait(forMs, &code);
    }
    // Sends a stop signal and waits for the end: true when the program, once
    // done, ended by that same signal, as a daemon expects of its hacks. The
    // wait allows for a loaded machine and the sanitizers; the end's real
    // time is bench/saver-cpu-mem.sh's figure.
    ::testing::AssertionResult StopsBySignal(int signal = SIGTERM) {
        kill(program->Pid(), signal);
        // Wait is expected to report death by signal n as 128 + n: 143 for SIGTERM, 130 for
        // SIGINT, 129 for SIGHUP. A program that catches the signal and then exits with 0 fails
        // here.
        return EndsWith(128 + signal, 5000);
    }

    // The first viewable child of a host window: ours, once it shows.
    Window ChildOf(Window host, int timeoutMs = 8000) {
        // The loop looks at least once, even with a timeout of 0. At the deadline the result is 0,
        // which is no window, so callers check for it before they read pixels.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        do {
            x->Sync();
            for (Window child : x->Children(host))
                if (x->Geometry(child).viewable) return child;
            Pause(20);
        } while (std::chrono::steady_clock::now() < deadline);
        return 0;
    }
    std::vector<uint32_t> Pixels(Window window) {
        lumo_test::WindowGeometry geometry = x->Geometry(window);
        return x->ReadPixels(window, 0, 0, geometry.width, geometry.height);
    }

    std::string HelperLogPath() const { return home + "/helper.log"; }
    // One "WINDOW PIXMAP WIDTHxHEIGHT PID" line for each call, oldest first. Without a log the
    // result is empty, which is how tests see that the helper was not asked.
    std::vector<std::string> HelperCalls() const {
        std::ifstream log(HelperLogPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }
    std::string StorePath() const { return home + "/lumo-saver/user.reg"; }
    // Must come before Run to have an effect, and replaces a store written earlier. Each value
    // line has to bring its own newline.
    void WriteStore(const std::string& valueLines) const {
        std::filesystem::create_directories(home + "/lumo-saver");
        std::ofstream(StorePath()) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n" << valueLines;
    }
    std::string ReadStore() const {
        std::ifstream file(StorePath());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Declared first and so destroyed last, after the program that writes into the folder.
    lumo_test::ScratchFolder scratch{"lumo-hack-test"};
    std::string home;
    std::unique_ptr<lumo_test::XvfbServer> server;
    std::unique_ptr<lumo_test::X11Client> x;
    std::unique_ptr<lumo_test::ChildProcess> program;
};

TEST_F(HackModeTest, HostOfItsOwnSizeShowsTheHelpersPictureOneToOneUnderWalkingCharacters) {
    Window host = x->CreatePlainWindow(50, 40, 800, 600);
    // Nine is the highest count tested as valid; the options test below has 10 refused.
    WriteStore("\"LumoCount\"=dword:00000009\n");
    Run({"--window-id", Hex(host)});
    Window child = ChildOf(host);
    ASSERT_NE(child, 0u);
    lumo_test::WindowGeometry geometry = x->Geometry(child);
    EXPECT_EQ(geometry.width, 800);
    EXPECT_EQ(geometry.height, 600);

    // The helper was asked for the host window and a pixmap of its size.
    std::vector<std::string> calls = HelperCalls();
    ASSERT_EQ(calls.size(), 1u);
    // rfind from position 0 asks whether the line begins with the id. The space after it keeps
    // 0x20 from matching 0x200001.
    EXPECT_EQ(calls[0].rfind(Hex(host) + " ", 0), 0u) << calls[0];
    EXPECT_NE(calls[0].find(" 800x600 "), std::string::npos) << calls[0];

    Pause(1500);
    std::vector<uint32_t> first = x->ReadPixels(child, 0, 0, 800, 600);
    // Rows follow one another in the vector, 800 pixels each, so the first 800 * 300 are the upper
    // half. The helper splits its 600 rows at the same place.
    std::vector<uint32_t> top(first.begin(), first.begin() + 800 * 300);
    std::vector<uint32_t> bottom(first.begin() + 800 * 300, first.end());
    // Upright and unscaled: red above, blue below, characters over some of it.
    EXPECT_GT(CountIf(top, [](uint32_t p) { return p == kRed; }), top.size() * 6 / 10);
    EXPECT_GT(CountIf(bottom, [](uint32_t p) { return p == kBlue; }), bottom.size() * 6 / 10);
    // Even one blue pixel above the middle would mean a picture shifted, scaled or turned over.
    EXPECT_EQ(CountIf(top, [](uint32_t p) { return p == kBlue; }), 0u);
    EXPECT_LT(CountIf(first, [](uint32_t p) { return p == kRed || p == kBlue; }), first.size());
    Pause(500);
    EXPECT_GT(CountDifferent(first, x->ReadPixels(child, 0, 0, 800, 600)), 1000u) << "the characters stand still";

    EXPECT_TRUE(StopsBySignal());
    // Read only after the program has ended, since the seed is stored on the way out.
    EXPECT_NE(ReadStore().find("\"RandomSeed\"=hex:"), std::string::npos);
}

// A daemon starts one hack per monitor, all in the same second: each must
// show an animation of its own. Where the characters walk is what the seed
// chose: twins, even a moment apart, walk along the same rows.
TEST_F(HackModeTest, HacksStartedTogetherOnTwoMonitorsShowAnimationsOfTheirOwn) {
    // The client has to let go of the old server before that is replaced.
    x.reset();
    server = std::make_unique<lumo_test::XvfbServer>(1280, 1440, 24);
    ASSERT_TRUE(server->Running());
    x = std::make_unique<lumo_test::X11Client>();
    // Two halves of the 1280 pixel wide screen, side by side, standing in for two monitors.
    Window hosts[2] = {x->CreatePlainWindow(0, 0, 640, 1440), x->CreatePlainWindow(640, 0, 640, 1440)};
    WriteStore("\"LumoCount\"=dword:00000004\n");
    Run({"--window-id", Hex(hosts[0])});
    // Run assigns to `program`, which would destroy this first process while the test still needs
    // it.
    std::unique_ptr<lumo_test::ChildProcess> first = std::move(program);
    Run({"--window-id", Hex(hosts[1])});
    Window children[2] = {ChildOf(hosts[0]), ChildOf(hosts[1])};
    ASSERT_NE(children[0], 0u);
    ASSERT_NE(children[1], 0u);
    // Every character has walked in by then, and none has left or tripped.
    Pause(4500);
    // For each host, which of its 1440 rows a character touches.
    std::vector<bool> rows[2];
    for (int i = 0; i < 2; ++i) {
        std::vector<uint32_t> pixels = x->ReadPixels(children[i], 0, 0, 640, 1440);
        rows[i].assign(1440, false);
        // Dividing the index by the width of 640 gives the row: pixel 1300 lies in row 2.
        for (size_t p = 0; p < pixels.size(); ++p)
            if (pixels[p] != kRed && pixels[p] != kBlue) rows[i][p / 640] = true;
        // One character is 219 rows high, so more rows than that means at least two of them at
        // different heights.
        EXPECT_GT(std::count(rows[i].begin(), rows[i].end(), true), 219) << "too few characters in host " << i;
    }
    // Counts the rows covered in one host only. Twins that differ just in how far they have walked
    // would cover the same rows and score close to 0.
    int rowsOfOneOnly = 0;
    for (size_t row = 0; row < 1440; ++row) rowsOfOneOnly += rows[0][row] != rows[1][row] ? 1 : 0;
    EXPECT_GT(rowsOfOneOnly, 20) << "both hacks show the same animation";
    EXPECT_TRUE(StopsBySignal());
    // StopsBySignal works on `program`, so the first process is put back there to be stopped too.
    program = std::move(first);
    EXPECT_TRUE(StopsBySignal());
}

// Covers the ways a hosted saver could get between the host and its input: selecting events,
// taking the focus, grabbing the keyboard, or ending when a key or the mouse is used.
TEST_F(HackModeTest, LeavesInputFocusAndPointerToTheHost) {
    Window host = x->CreatePlainWindow(0, 0, 700, 500);
    Window focusBefore;
    int revert;
    // The host gets the focus before the program starts, so a program that takes it changes what
    // XGetInputFocus returns later.
    XSetInputFocus(x->display(), host, RevertToParent, CurrentTime);
    x->Sync();
    XGetInputFocus(x->display(), &focusBefore, &revert);
    Run({"--window-id", Hex(host)});
    Window child = ChildOf(host);
    ASSERT_NE(child, 0u);

    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(x->display(), child, &attributes));
    const long input = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                       EnterWindowMask | LeaveWindowMask | FocusChangeMask;
    // No client listens for input on our window, so all of it goes up to the host.
    EXPECT_EQ(attributes.all_event_masks & input, 0) << std::hex << attributes.all_event_masks;
    EXPECT_FALSE(attributes.override_redirect);

    x->MovePointer(100, 100);
    x->Click(1);
    // Together with the movement and the click, this is the input that a full-screen saver takes
    // as a reason to end.
    x->PressKey(XK_Escape);
    x->MovePointer(400, 300);
    EXPECT_TRUE(StillRunning(800)) << "ended on input";
    Window focusAfter;
    XGetInputFocus(x->display(), &focusAfter, &revert);
    EXPECT_EQ(focusAfter, focusBefore);
    // The server refuses this grab while another client holds one, so success shows that the
    // program has none.
    int grab = XGrabKeyboard(x->display(), x->root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    EXPECT_EQ(grab, GrabSuccess) << "someone holds the keyboard";
    XUngrabKeyboard(x->display(), CurrentTime);
    EXPECT_TRUE(StopsBySignal(SIGHUP));
}

// A host smaller than 640x480 gets the preview scene. Its picture does not come from the helper,
// so the log must stay empty.
TEST_F(HackModeTest, SettingsPreviewSizedHostShowsTheScaledTealSceneWithoutTheHelper) {
    Window host = x->CreatePlainWindow(0, 0, 566, 318);
    Run({"--window-id", Hex(host)});
    Window child = ChildOf(host);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(x->Geometry(child).width, 566);
    EXPECT_EQ(x->Geometry(child).height, 318);
    Pause(500);
    std::vector<uint32_t> pixels = x->ReadPixels(child, 0, 0, 566, 318);
    EXPECT_GT(CountIf(pixels, IsTeal), pixels.size() * 7 / 10);
    EXPECT_TRUE(HelperCalls().empty());
    EXPECT_TRUE(StopsBySignal());
}

// The host is 800x600, large enough for a helper picture, so here it is the 8-bit screen alone
// that leads to the teal scene.
TEST_F(HackModeTest, AtTwoHundredFiftySixColorsTheSceneIsTealWithoutAskingTheHelper) {
    x.reset();
    server = std::make_unique<lumo_test::XvfbServer>(1024, 768, 8);
    ASSERT_TRUE(server->Running());
    x = std::make_unique<lumo_test::X11Client>();
    Window host = x->CreatePlainWindow(0, 0, 800, 600);
    Run({"--window-id", Hex(host), "--count", "2"});
    Window child = ChildOf(host);
    ASSERT_NE(child, 0u);
    Pause(800);
    std::vector<uint32_t> pixels = x->ReadPixels(child, 0, 0, 800, 600);
    EXPECT_GT(CountIf(pixels, IsTeal), pixels.size() * 7 / 10);
    EXPECT_TRUE(HelperCalls().empty());
    EXPECT_TRUE(StopsBySignal());
}

// One way for the helper to let the program down; the mode is passed on in $FAKE_IMAGE_HELPER.
struct HelperFault {
    const char* mode;
    int waitMs;  // how long before the scene is up
};

// HackModeTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HelperFaultTest : public HackModeTest, public ::testing::WithParamInterface<HelperFault> {};

TEST_P(HelperFaultTest, BlackPictureAndTheCharactersStillWalk) {
    Window host = x->CreatePlainWindow(0, 0, 800, 600);
    WriteStore("\"LumoCount\"=dword:00000009\n");
    Run({"--window-id", Hex(host)}, GetParam().mode);
    // The window shows only once the program has given up on the helper, so a hanging one gets
    // 10000 ms here and a failing one 5000.
    Window child = ChildOf(host, GetParam().waitMs + 5000);
    ASSERT_NE(child, 0u);
    Pause(1500);
    std::vector<uint32_t> first = x->ReadPixels(child, 0, 0, 800, 600);
    EXPECT_GT(CountIf(first, [](uint32_t p) { return p == kBlack; }), first.size() * 6 / 10);
    // The characters contain neither pure colour, so a single such pixel would have come from a
    // helper picture.
    EXPECT_EQ(CountIf(first, [](uint32_t p) { return p == kRed || p == kBlue; }), 0u);
    Pause(500);
    EXPECT_GT(CountDifferent(first, x->ReadPixels(child, 0, 0, 800, 600)), 1000u) << "the characters stand still";
    EXPECT_TRUE(StopsBySignal());
}

INSTANTIATE_TEST_SUITE_P(Helper, HelperFaultTest,
                         ::testing::Values(HelperFault{"fail", 0}, HelperFault{"hang", 5000}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(HackModeTest, StopSignalWhileTheHelperHangsEndsAtOnceAndTakesTheHelperAlong) {
    Window host = x->CreatePlainWindow(0, 0, 800, 600);
    Run({"--window-id", Hex(host)}, "hang");
    // Waits for the log line and not for a window, because none shows while the helper hangs. The
    // helper writes its line before it goes to sleep.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (HelperCalls().empty() && std::chrono::steady_clock::now() < deadline) Pause(20);
    std::vector<std::string> calls = HelperCalls();
    ASSERT_EQ(calls.size(), 1u);
    // The process id is the last field: a line ending in " 800x600 4711" gives 4711.
    pid_t helper = pid_t(std::stol(calls[0].substr(calls[0].rfind(' ') + 1)));
    EXPECT_TRUE(StopsBySignal(SIGINT));
    // Gives the helper a moment to disappear after the program has ended. Left alone it would
    // sleep for 600 seconds.
    usleep(100 * 1000);
    EXPECT_FALSE(lumo_test::ProcessAlive(helper)) << "the helper outlived the program";
}

TEST_F(HackModeTest, EndsWithZeroWhenTheHostIsDestroyed) {
    Window host = x->CreatePlainWindow(0, 0, 640, 480);
    Run({"--window-id", Hex(host)});
    ASSERT_NE(ChildOf(host), 0u);
    // Destroying the host destroys the program's child window with it. The program must take that
    // as a normal end with code 0, not as an X error.
    XDestroyWindow(x->display(), host);
    x->Sync();
    EXPECT_TRUE(EndsWith(0, 2000));
}

TEST_F(HackModeTest, FollowsItsHostsSizeWithANewSceneAndPicture) {
    Window host = x->CreatePlainWindow(0, 0, 640, 480);
    Run({"--window-id", Hex(host)});
    Window child = ChildOf(host);
    ASSERT_NE(child, 0u);
    XResizeWindow(x->display(), host, 900, 700);
    x->Sync();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (x->Geometry(child).width != 900 && std::chrono::steady_clock::now() < deadline) Pause(20);
    EXPECT_EQ(x->Geometry(child).width, 900);
    EXPECT_EQ(x->Geometry(child).height, 700);
    Pause(1000);
    std::vector<std::string> calls = HelperCalls();
    // One call for the first size and one for the new one.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[1].find(" 900x700 "), std::string::npos) << calls[1];
    // The new picture reaches the new bottom edge: blue there, not the old scene's black.
    std::vector<uint32_t> lowRows = x->ReadPixels(child, 0, 650, 900, 50);
    EXPECT_GT(CountIf(lowRows, [](uint32_t p) { return p == kBlue; }), lowRows.size() / 2);

    // Shrunk below 640x480 it shows the scaled preview scene.
    XResizeWindow(x->display(), host, 400, 300);
    x->Sync();
    Pause(1000);
    std::vector<uint32_t> small = x->ReadPixels(child, 0, 0, 400, 300);
    EXPECT_GT(CountIf(small, IsTeal), small.size() * 6 / 10);
    EXPECT_TRUE(StopsBySignal());
}

TEST_F(HackModeTest, CountOptionOverridesTheStoredCountWithoutStoringIt) {
    // Both runs below start from this store; only the second gives a count of its own.
    WriteStore("\"LumoCount\"=dword:00000009\n");
    // The most pixels the characters cover at once over four seconds: nine
    // walking characters cover far more than one sprite's area.
    auto mostCovered = [&](std::vector<std::string> options) {
        // Each run gets its own host, destroyed at the end, so the two cannot cover one another.
        Window host = x->CreatePlainWindow(0, 0, 800, 600);
        // Placed in front, so that the options under test follow the window id.
        options.insert(options.begin(), {"--window-id", Hex(host)});
        Run(options);
        Window child = ChildOf(host);
        size_t most = 0;
        // Fourteen samples 300 ms apart make a little over four seconds. Without a child window
        // nothing is sampled and 0 is returned, which fails the checks below.
        for (int sample = 0; child && sample < 14; ++sample) {
            Pause(300);
            std::vector<uint32_t> pixels = x->ReadPixels(child, 0, 0, 800, 600);
            most = std::max(most, CountIf(pixels, [](uint32_t p) { return p != kRed && p != kBlue; }));
        }
        EXPECT_TRUE(StopsBySignal());
        XDestroyWindow(x->display(), host);
        return most;
    };
    size_t withStored = mostCovered({});
    size_t withOne = mostCovered({"--count", "1"});
    EXPECT_GT(withStored, size_t(kSpriteArea));
    EXPECT_GT(withOne, 0u);
    // A lone character cannot cover more than its own rectangle, however it is posed.
    EXPECT_LE(withOne, size_t(kSpriteArea));
    // The run with --count 1 came last, so a program that stored its option would have left 1
    // here.
    EXPECT_NE(ReadStore().find("\"LumoCount\"=dword:00000009"), std::string::npos) << ReadStore();
}

TEST_F(HackModeTest, RootOptionAndLockersDrawIntoTheWindowNamedInTheEnvironment) {
    Window host = x->CreatePlainWindow(0, 0, 700, 500);
    // The option is accepted with one dash or two.
    for (const char* option : {"--root", "-root"}) {
        SCOPED_TRACE(option);
        Run({option}, "paint", {"XSCREENSAVER_WINDOW=" + Hex(host)});
        Window child = ChildOf(host);
        ASSERT_NE(child, 0u);
        EXPECT_EQ(x->Geometry(child).width, 700);
        EXPECT_TRUE(StopsBySignal());
    }
    // In decimal too, as the variable may be written.
    Run({"--root"}, "paint", {"XSCREENSAVER_WINDOW=" + std::to_string(host)});
    EXPECT_NE(ChildOf(host), 0u);
    EXPECT_TRUE(StopsBySignal());
    // A locker (xsecurelock) starts its saver with no arguments at all.
    Run({}, "paint", {"XSCREENSAVER_WINDOW=" + Hex(host)});
    EXPECT_NE(ChildOf(host), 0u);
    EXPECT_TRUE(StopsBySignal());
}

TEST_F(HackModeTest, RootOptionWithoutADaemonDrawsUnderEveryWindowOfTheRoot) {
    // A window that is there before the program starts, to compare stacking positions with.
    Window other = x->CreatePlainWindow(10, 10, 200, 200);
    // An empty variable names no window, as if it were not set.
    Run({"--root"}, "paint", {"XSCREENSAVER_WINDOW="});
    Window child = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    // With no host to look in, the window is searched for among the root's children by its width,
    // which is that of the screen.
    while (!child && std::chrono::steady_clock::now() < deadline) {
        for (Window window : x->Stacking())
            if (window != other && x->Geometry(window).viewable && x->Geometry(window).width == 1024) child = window;
        Pause(20);
    }
    ASSERT_NE(child, 0u);
    lumo_test::WindowGeometry geometry = x->Geometry(child);
    EXPECT_EQ(geometry.height, 768);
    EXPECT_TRUE(geometry.overrideRedirect) << "a window manager would frame it";
    std::vector<Window> stacking = x->Stacking();
    auto position = [&](Window window) { return std::find(stacking.begin(), stacking.end(), window) - stacking.begin(); };
    // The list runs from the bottom window to the top one, so a smaller position means further
    // down.
    EXPECT_LT(position(child), position(other));
    EXPECT_TRUE(StopsBySignal());
}

struct BadInput {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;  // on stderr, or "" for none
};

class BadInputTest : public HackModeTest, public ::testing::WithParamInterface<BadInput> {};

// Run joins stderr to stdout, so the output checked here would show a stray line on either stream.
TEST_P(BadInputTest, EndsAtOnceWithItsCodeAndAtMostOneLine) {
    Run(GetParam().arguments);
    EXPECT_TRUE(EndsWith(GetParam().exitCode));
    const std::string& output = program->Output();
    if (*GetParam().message) {
        EXPECT_NE(output.find(GetParam().message), std::string::npos) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    } else {
        EXPECT_EQ(output, "");
    }
}

// Malformed values and unknown options end with 2 and a line naming the option as it was typed.
// Ids that can be read but name no window end with 0 and say nothing. 4294967295 is the largest
// value 32 bits hold, so it must be read without being refused as out of range.
INSTANTIATE_TEST_SUITE_P(
    Options, BadInputTest,
    ::testing::Values(BadInput{"CountZero", {"--count", "0"}, 2, "--count"},
                      BadInput{"CountLetter", {"--count", "x"}, 2, "--count"},
                      BadInput{"CountTen", {"--count", "10"}, 2, "--count"},
                      BadInput{"CountMissing", {"--count"}, 2, "--count"},
                      BadInput{"CountTrailing", {"--root", "--count=3x"}, 2, "--count"},
                      BadInput{"ScaleZero", {"--scale", "0"}, 2, "--scale"},
                      BadInput{"ScaleFive", {"--scale", "5"}, 2, "--scale"},
                      BadInput{"ScaleLetter", {"--root", "--scale", "x"}, 2, "--scale"},
                      BadInput{"IdGarbage", {"--window-id", "0xZZ"}, 2, "--window-id"},
                      BadInput{"IdEmpty", {"--window-id", ""}, 2, "--window-id"},
                      BadInput{"IdSpaced", {"-window-id", "12 34"}, 2, "-window-id"},
                      BadInput{"WindowsSwitchAfter", {"--root", "/s"}, 2, "'/s'"},
                      // Well formed, but naming no window: ends at once, as /p does.
                      BadInput{"IdOfNoWindow", {"--window-id", "0x1ffffff"}, 0, ""},
                      BadInput{"IdZero", {"--window-id", "0"}, 0, ""},
                      BadInput{"IdLargest", {"--window-id=4294967295"}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The id belongs to a real object on the server, but not to a window, so a check that the id
// merely exists would not be enough.
TEST_F(HackModeTest, APixmapIsNoWindowToDrawInto) {
    Pixmap pixmap = XCreatePixmap(x->display(), x->root(), 700, 500, 24);
    // Makes sure the server has created the pixmap before the program, on its own connection, asks
    // about it.
    x->Sync();
    Run({"--window-id", Hex(pixmap)});
    EXPECT_TRUE(EndsWith(0));
    EXPECT_EQ(program->Output(), "");
    XFreePixmap(x->display(), pixmap);
}

TEST_F(HackModeTest, HelpAndVersionGoToStandardOutput) {
    Run({"--help"});
    EXPECT_TRUE(EndsWith(0));
    EXPECT_EQ(program->Output().rfind("Usage: lumo-saver", 0), 0u) << program->Output();
    for (const char* option : {"--root", "--window-id", "--count", "/s", "/p", "user.reg"})
        EXPECT_NE(program->Output().find(option), std::string::npos) << option;
    Run({"--version"});
    EXPECT_TRUE(EndsWith(0));
    EXPECT_EQ(program->Output().rfind("lumo-saver ", 0), 0u) << program->Output();
}

// --count alone names no host, so the saver covers the screen and, unlike in a host's window, ends
// on mouse movement.
TEST_F(HackModeTest, CountWithoutAWindowRunsTheFullScreenSaver) {
    Run({"--count", "3"});
    Window saver = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!saver && std::chrono::steady_clock::now() < deadline) {
        for (Window window : x->Stacking()) {
            lumo_test::WindowGeometry geometry = x->Geometry(window);
            // Xvfb runs at 1024x768 here, so a window of exactly that size is the full-screen
            // saver.
            if (geometry.viewable && geometry.width == 1024 && geometry.height == 768) saver = window;
        }
        Pause(20);
    }
    ASSERT_NE(saver, 0u);
    x->MovePointer(10, 10);
    // Keeps the two movements apart, so the second reaches the saver as a clear move away from a
    // known position.
    Pause(100);
    x->MovePointer(300, 300);
    EXPECT_TRUE(EndsWith(0));
}

}  // namespace
