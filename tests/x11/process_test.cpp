// The program as a whole: it ends quietly with exit code 0 when the X
// server goes away or a signal asks it to, and the message box's font and
// loop.
#include "x11_test_support.h"

#include <signal.h>

#include <chrono>

#include "platform/linux/testing.h"
#include "support/child_process.h"

namespace lumo_test {
namespace {

// Starts the helper program in a process of its own to check how it exits, and runs the message
// box inside the test process to check its font and loop. The exit cases wait for the child's
// "ready" line before they kill its server or signal it. The loop cases block in MessageBox, so
// they work from a message hook: a timer on another window ticks, the hook inspects or counts, and
// then it posts WM_CLOSE to the active box so that the call returns.
constexpr char kJapanese[] = "パスワードの設定はできません";

std::string TestProgram() { return BuiltProgram("tests/x11/lumo_x11_test_program"); }

class ProcessTest : public ::testing::Test {};
using DEPTH_SUITE(ProcessTest) = ProcessTest;

TEST_F(DEPTH_SUITE(ProcessTest), LostServerEndsTheProgramWithZeroAtOnce) {
    // A server of its own, because killing the shared one would take the display away from the
    // other cases.
    XvfbServer own(320, 240, LUMO_TEST_DEPTH, false);
    ASSERT_TRUE(own.Running());
    ChildProcess program(TestProgram(), {"fullscreen"}, {"DISPLAY=" + own.DisplayName()});
    ASSERT_TRUE(program.WaitForOutput("ready", 5000));
    own.Kill();
    // Taken after Kill returns, so the second allowed below does not include the time spent
    // stopping the server.
    auto killed = std::chrono::steady_clock::now();
    int exitCode = -1;
    ASSERT_TRUE(program.Wait(1000, &exitCode));
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(1));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(DEPTH_SUITE(ProcessTest), EndingSignalsEndTheProgramWithZero) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // A new process for each signal, since each one is expected to end it. The default action
        // would terminate it by signal, so exit code 0 needs an orderly end.
        ChildProcess program(TestProgram(), {"fullscreen"});
        ASSERT_TRUE(program.WaitForOutput("ready", 5000));
        kill(program.Pid(), signal);
        int exitCode = -1;
        ASSERT_TRUE(program.Wait(1000, &exitCode)) << signal;
        EXPECT_EQ(exitCode, 0) << signal;
    }
}

TEST_F(DEPTH_SUITE(ProcessTest), MessageBoxFontCoversJapanese) {
    EXPECT_TRUE(lumo::FontCoversText(lumo::UiFont(14), kJapanese));
    EXPECT_TRUE(lumo::FontCoversText(lumo::UiFont(14), "Timer Error"));
}

// Reads the first family name in the font's pattern, or gives an empty string for a null font or a
// pattern without one. The string belongs to the pattern, so it is copied.
std::string FamilyOf(XftFont* font) {
    FcChar8* family = nullptr;
    if (!font || FcPatternGetString(font->pattern, FC_FAMILY, 0, &family) != FcResultMatch) return "";
    return reinterpret_cast<const char*>(family);
}

// Latin text in the box is set like the dialog's, not typewritten.
TEST_F(DEPTH_SUITE(ProcessTest), MessageBoxFontIsTheDialogsProportionalFace) {
    XftFont* font = lumo::UiFont(14);
    ASSERT_NE(font, nullptr);
    // In a fixed-width face both strings of eight letters would be equally wide and the strict
    // comparison would fail.
    EXPECT_LT(lumo::TextWidth(font, "iiiiiiii"), lumo::TextWidth(font, "MMMMMMMM"));
    EXPECT_EQ(FamilyOf(font), FamilyOf(lumo::OpenDialogFont("ＭＳ Ｐゴシック", 9).font));
}

// While the box is up, other windows keep their timers; their input waits
// nowhere and is dropped.
TEST_F(DEPTH_SUITE(ProcessTest), MessageBoxLoopRunsOtherTimersButNotTheirInput) {
    MessageLog().clear();
    HWND other = CreateWindowEx(0, TestClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                nullptr);
    ASSERT_NE(other, nullptr);
    int ticks = 0;
    SetMessageHook([&](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (window != other || message != WM_TIMER) return false;
        // Ticks 1 and 2 show that the timer runs on under the box and tick 3 closes it. The
        // equality keeps tick 4 from posting a second WM_CLOSE.
        if (++ticks == 3) PostMessage(GetActiveWindow(), WM_CLOSE, 0, 0);
        *result = 0;
        return true;
    });
    SetTimer(other, 5, 20, nullptr);
    // Posted before the box opens, so it is already queued when the box's loop starts.
    PostMessage(other, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(MessageBox(other, "text", "caption", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(Logged(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(IsWindowEnabled(other));
    SetMessageHook(nullptr);
    DestroyWindow(other);
}

// A window manager keeps an owned box above its owner.
TEST_F(DEPTH_SUITE(ProcessTest), MessageBoxIsTransientForItsOwner) {
    HWND owner = CreateWindowEx(0, TestClass(), "owner", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 80,
                                60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    ::Window transientFor = 0;
    bool looked = false;
    SetMessageHook([&](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (window != owner || message != WM_TIMER) return false;
        *result = 0;
        HWND box = GetActiveWindow();
        lumo::WindowRecord* record = lumo::FindWindowRecord(box);
        // A tick that comes before the box is active is swallowed and the next one, 20 ms later,
        // tries again. Once looked is set, later ticks post nothing more.
        if (looked || !record || box == owner) return true;
        looked = true;
        XGetTransientForHint(lumo::X11().display, record->xwindow, &transientFor);
        PostMessage(box, WM_CLOSE, 0, 0);
        return true;
    });
    SetTimer(owner, 6, 20, nullptr);
    EXPECT_EQ(MessageBox(owner, "text", "caption", MB_OK | MB_ICONEXCLAMATION), IDOK);
    // Tells a box that was not found apart from one with a wrong hint.
    ASSERT_TRUE(looked);
    EXPECT_EQ(transientFor, lumo::FindWindowRecord(owner)->xwindow);
    KillTimer(owner, 6);
    SetMessageHook(nullptr);
    DestroyWindow(owner);
}

}  // namespace
}  // namespace lumo_test
