// The program as a whole: it ends quietly with exit code 0 when the X
// server goes away or a signal asks it to, and its message box.
#include "x11_test_support.h"

#include <X11/keysym.h>
#include <signal.h>

#include <chrono>

#include "platform/linux/testing.h"
#include "support/child_process.h"

namespace lumo_test {
namespace {

constexpr char kJapanese[] = "パスワードの設定はできません";

std::string TestProgram() { return BuiltProgram("tests/x11/lumo_x11_test_program"); }

class ProcessTest : public ::testing::Test {};
using DEPTH_SUITE(ProcessTest) = ProcessTest;

TEST_F(DEPTH_SUITE(ProcessTest), LostServerEndsTheProgramWithZeroAtOnce) {
    XvfbServer own(320, 240, LUMO_TEST_DEPTH, false);
    ASSERT_TRUE(own.Running());
    ChildProcess program(TestProgram(), {"fullscreen"}, {"DISPLAY=" + own.DisplayName()});
    ASSERT_TRUE(program.WaitForOutput("ready", 5000));
    own.Kill();
    auto killed = std::chrono::steady_clock::now();
    int exitCode = -1;
    ASSERT_TRUE(program.Wait(1000, &exitCode));
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(1));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(DEPTH_SUITE(ProcessTest), EndingSignalsEndTheProgramWithZero) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ChildProcess program(TestProgram(), {"fullscreen"});
        ASSERT_TRUE(program.WaitForOutput("ready", 5000));
        kill(program.Pid(), signal);
        int exitCode = -1;
        ASSERT_TRUE(program.Wait(1000, &exitCode)) << signal;
        EXPECT_EQ(exitCode, 0) << signal;
    }
}

struct BoxClose {
    const char* name;
    KeySym key;  // NoSymbol: click the button
};

class MessageBoxTest : public ::testing::TestWithParam<BoxClose> {};
using DEPTH_SUITE(MessageBoxTest) = MessageBoxTest;

TEST_P(DEPTH_SUITE(MessageBoxTest), OpensCentredWithTheTextAndClosesWithOk) {
    ChildProcess program(TestProgram(), {"messagebox", "lumo", kJapanese});
    ASSERT_TRUE(program.WaitForOutput("ready", 5000));
    X11Client client;
    Window box = client.FindWindow("LumoMessageBox", "lumo", 5000);
    ASSERT_NE(box, 0u);
    WindowGeometry geometry = client.Geometry(box);
    EXPECT_LE(std::abs(geometry.x * 2 + geometry.width - kScreenWidth), 1);
    EXPECT_LE(std::abs(geometry.y * 2 + geometry.height - kScreenHeight), 1);
    EXPECT_FALSE(geometry.overrideRedirect);

    // The warning triangle is yellow and the text left dark pixels right of it.
    ASSERT_TRUE(PumpUntil([&] { return client.ReadPixel(box, 32, 40) == 0xFFFF00u; }, 2000));
    std::vector<uint32_t> text = client.ReadPixels(box, 60, 16, geometry.width - 76, 32);
    size_t dark = 0;
    for (uint32_t pixel : text) dark += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 0x60;
    EXPECT_GT(dark, 50u);

    const BoxClose& close = GetParam();
    if (close.key != NoSymbol) {
        client.PressKey(close.key);
    } else {
        client.MovePointer(geometry.x + geometry.width / 2, geometry.y + geometry.height - 16 - 13);
        client.Click(Button1);
    }
    int exitCode = -1;
    ASSERT_TRUE(program.Wait(2000, &exitCode));
    EXPECT_EQ(exitCode, IDOK);
}

INSTANTIATE_DEPTH_SUITE_P(Close, DEPTH_SUITE(MessageBoxTest),
                          ::testing::Values(BoxClose{"Enter", XK_Return}, BoxClose{"Escape", XK_Escape},
                                            BoxClose{"Space", XK_space}, BoxClose{"Click", NoSymbol}),
                          [](const ::testing::TestParamInfo<BoxClose>& info) { return std::string(info.param.name); });

TEST_F(DEPTH_SUITE(ProcessTest), MessageBoxFontCoversJapanese) {
    EXPECT_TRUE(lumo::FontCoversText(lumo::UiFont(14), kJapanese));
    EXPECT_TRUE(lumo::FontCoversText(lumo::UiFont(14), "Timer Error"));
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
        if (++ticks == 3) PostMessage(GetActiveWindow(), WM_CLOSE, 0, 0);
        *result = 0;
        return true;
    });
    SetTimer(other, 5, 20, nullptr);
    PostMessage(other, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(MessageBox(other, "text", "caption", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(Logged(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(IsWindowEnabled(other));
    SetMessageHook(nullptr);
    DestroyWindow(other);
}

}  // namespace
}  // namespace lumo_test
