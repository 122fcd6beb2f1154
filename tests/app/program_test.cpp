// The built program as the host starts it, on a private X server of the
// depth this test program was built for: which window each command line
// brings up, how the full-screen saver ends, the preview's life inside its
// host, the password message and the timer error. Every run ends with 0.
// Each run has a settings folder of its own (support/saver_run.h).
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "support/saver_run.h"
#include "support/x11_client.h"
#include "support/xvfb_server.h"

namespace {

using lumo_test::Pause;
using lumo_test::PollUntil;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

::testing::Environment* const xvfb = ::testing::AddGlobalTestEnvironment(
    new lumo_test::XvfbEnvironment(kScreenWidth, kScreenHeight, LUMO_TEST_DEPTH));

const char kTitle[] = "lumo-saver";  // the executable's base name
const char kMessageBoxClass[] = "LumoMessageBox";
const char kDialogClass[] = "LumoDialog";

bool IsPlainTeal(uint32_t rgb) {
    int red = int(rgb >> 16 & 0xFF), green = int(rgb >> 8 & 0xFF), blue = int(rgb & 0xFF);
    return red < 16 && green > 112 && green < 144 && blue > 112 && blue < 144;
}

class ProgramTest : public lumo_test::SaverRun {
protected:
    Window WaitForOnlyChild(Window parent, int timeoutMs = 3000) {
        Window child = 0;
        PollUntil(
            [&] {
                std::vector<Window> children = x->Children(parent);
                if (children.size() == 1 && x->Geometry(children[0]).viewable) child = children[0];
                return child != 0;
            },
            timeoutMs);
        return child;
    }
    // Gives window the keyboard focus once it is shown: a window found by
    // its name may not be mapped yet, and focus on an unmapped window fails.
    ::testing::AssertionResult FocusWhenShown(Window window, int timeoutMs = 3000) {
        if (!PollUntil([&] { return x->Geometry(window).viewable; }, timeoutMs))
            return ::testing::AssertionFailure() << "never shown";
        XSetInputFocus(x->display(), window, RevertToParent, CurrentTime);
        x->Sync();
        return ::testing::AssertionSuccess();
    }
    // A running full-screen saver, shown and settled.
    Window StartFullScreen() {
        Run({"/s"});
        Window window = FindSaverWindow();
        Pause(300);
        return window;
    }
};

// The suite's name carries the depth (ProgramTestDepth8), so the three test
// programs' cases stay apart in CTest.
#define LUMO_PASTE_(a, b) a##b
#define LUMO_PASTE(a, b) LUMO_PASTE_(a, b)
#define PROGRAM_TEST_SUITE LUMO_PASTE(ProgramTestDepth, LUMO_TEST_DEPTH)
using PROGRAM_TEST_SUITE = ProgramTest;

TEST_F(PROGRAM_TEST_SUITE, ConfigurationDialogOpensForNoArgumentAndTheCSwitch) {
    const std::vector<std::vector<std::string>> commandLines = {{}, {"c"}, {"/C"}, {"-c"}, {"/c:1234"}};
    for (const auto& arguments : commandLines) {
        std::string shown = arguments.empty() ? "(none)" : arguments[0];
        Run(arguments);
        Window dialog = x->FindWindow(kDialogClass, "", 5000);
        ASSERT_NE(dialog, 0u) << shown;
        EXPECT_EQ(FindSaverWindow(0), 0u) << shown;
        ASSERT_TRUE(FocusWhenShown(dialog)) << shown;
        x->PressKey(XK_Escape);
        EXPECT_TRUE(EndsWithZero()) << shown;
    }
}

TEST_F(PROGRAM_TEST_SUITE, CommandLinesThatNameNoSaverEndAtOnce) {
    const std::vector<std::vector<std::string>> commandLines = {
        {"--s"}, {"-"}, {"/"}, {""}, {"/x"}, {"q"}, {"/p"}, {"/p", "0"}, {"/p", "-5"}, {"/p", "abc"},
        {"/p", "999999"}, {"/p", "99999999999999999999999"}};
    for (const auto& arguments : commandLines) {
        Run(arguments);
        EXPECT_TRUE(EndsWithZero()) << arguments[0] << (arguments.size() > 1 ? " " + arguments[1] : "");
    }
    EXPECT_EQ(FindSaverWindow(0), 0u);
}

TEST_F(PROGRAM_TEST_SUITE, FullScreenSwitchesCoverTheScreenUntilAKey) {
    for (const char* fullScreen : {"/s", "-S", "s", "/s:1234"}) {
        Run({fullScreen});
        Window window = FindSaverWindow();
        ASSERT_NE(window, 0u) << fullScreen;
        lumo_test::WindowGeometry geometry = x->Geometry(window);
        EXPECT_EQ(geometry.x, 0) << fullScreen;
        EXPECT_EQ(geometry.y, 0) << fullScreen;
        EXPECT_EQ(geometry.width, kScreenWidth) << fullScreen;
        EXPECT_EQ(geometry.height, kScreenHeight) << fullScreen;
        Pause(300);
        x->PressKey(XK_space);
        EXPECT_TRUE(EndsWithZero()) << fullScreen;
    }
}

TEST_F(PROGRAM_TEST_SUITE, FullScreenStaysOnTopAndHidesThePointer) {
    x->MovePointer(400, 300);
    Window window = StartFullScreen();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(x->PointerInvisible());
    Window other = x->CreatePlainWindow(100, 100, 200, 150);
    Pause(400);
    std::vector<Window> stacking = x->Stacking();
    ASSERT_FALSE(stacking.empty());
    EXPECT_EQ(stacking.back(), window);
    EXPECT_TRUE(StillRunning(200));
    XDestroyWindow(x->display(), other);
    x->Sync();
    x->PressKey(XK_Escape);
    EXPECT_TRUE(EndsWithZero());
}

// The window appears under the resting pointer and gets its position as the
// first mouse move; only a move away from it ends the saver.
TEST_F(PROGRAM_TEST_SUITE, FirstMouseMoveIsKeptAndTheNextOneEndsTheSaver) {
    x->MovePointer(120, 90);
    ASSERT_NE(StartFullScreen(), 0u);
    EXPECT_TRUE(StillRunning(600));
    x->MovePointer(121, 90);
    EXPECT_TRUE(EndsWithZero());
}

TEST_F(PROGRAM_TEST_SUITE, KeysWithAndWithoutAltEndTheSaver) {
    const struct {
        KeySym key;
        std::vector<KeySym> held;
    } presses[] = {{XK_a, {}}, {XK_Return, {}}, {XK_x, {XK_Alt_L}}, {XK_F4, {XK_Alt_L}}, {XK_Shift_L, {}}};
    for (const auto& press : presses) {
        ASSERT_NE(StartFullScreen(), 0u);
        x->PressKey(press.key, press.held);
        EXPECT_TRUE(EndsWithZero()) << XKeysymToString(press.key);
    }
}

TEST_F(PROGRAM_TEST_SUITE, EachMouseButtonEndsTheSaver) {
    for (unsigned int button : {1u, 2u, 3u}) {
        ASSERT_NE(StartFullScreen(), 0u);
        x->Click(button);
        EXPECT_TRUE(EndsWithZero()) << "button " << button;
    }
}

TEST_F(PROGRAM_TEST_SUITE, AnotherClientTakingTheFocusEndsTheSaver) {
    ASSERT_NE(StartFullScreen(), 0u);
    Window other = x->CreatePlainWindow(0, 0, 50, 50);
    XSetInputFocus(x->display(), other, RevertToParent, CurrentTime);
    x->Sync();
    EXPECT_TRUE(EndsWithZero());
    XDestroyWindow(x->display(), other);
    x->Sync();
}

TEST_F(PROGRAM_TEST_SUITE, PreviewFillsTheHostAndEndsWithIt) {
    for (const char* previewSwitch : {"/p", "-P", "p"}) {
        Window host = x->CreatePlainWindow(50, 40, 152, 114);
        Run({previewSwitch, std::to_string(host)});
        Window preview = WaitForOnlyChild(host);
        ASSERT_NE(preview, 0u) << previewSwitch;
        lumo_test::WindowGeometry hostGeometry = x->Geometry(host);
        lumo_test::WindowGeometry geometry = x->Geometry(preview);
        EXPECT_EQ(geometry.x, hostGeometry.x);
        EXPECT_EQ(geometry.y, hostGeometry.y);
        EXPECT_EQ(geometry.width, 152);
        EXPECT_EQ(geometry.height, 114);
        Pause(300);
        // Teal, but for the character that may already be walking in.
        std::vector<uint32_t> pixels = x->ReadPixels(preview, 0, 0, 152, 114);
        size_t teal = 0;
        for (uint32_t pixel : pixels) teal += IsPlainTeal(pixel);
        EXPECT_GT(teal, pixels.size() * 8 / 10) << std::hex << pixels[0];
        // The preview takes no input: the host keeps it.
        EXPECT_TRUE(StillRunning(100));
        XDestroyWindow(x->display(), host);
        x->Sync();
        EXPECT_TRUE(EndsWithZero()) << previewSwitch;
    }
}

TEST_F(PROGRAM_TEST_SUITE, PasswordRequestShowsTheMessageUntilOk) {
    Run({"/a"});
    Window box = x->FindWindow(kMessageBoxClass, kTitle, 3000);
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(StillRunning(300));
    EXPECT_EQ(FindSaverWindow(0), 0u);
    ASSERT_TRUE(FocusWhenShown(box));
    x->PressKey(XK_Return);
    EXPECT_TRUE(EndsWithZero());
}

TEST_F(PROGRAM_TEST_SUITE, RefusedTimerShowsTimerErrorAndTheSaverStaysStill) {
    Run({"/s"}, {"LUMO_TEST_FAIL_SETTIMER=1"});
    Window box = x->FindWindow(kMessageBoxClass, kTitle, 3000);
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(FocusWhenShown(box));
    x->PressKey(XK_Return);
    Window window = FindSaverWindow();
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(StillRunning(500));
    EXPECT_EQ(x->FindWindow(kMessageBoxClass, kTitle, 0), 0u);  // shown once
    x->PressKey(XK_space);
    EXPECT_TRUE(EndsWithZero());
}

}  // namespace
