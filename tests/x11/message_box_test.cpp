// The message box as a separate program shows it: centred, with the
// warning triangle and the text drawn in the screen's colours, closed by
// every way of pressing OK.
#include "x11_test_support.h"

#include <X11/keysym.h>

#include <cstdlib>

#include "support/child_process.h"

namespace lumo_test {
namespace {

constexpr char kJapanese[] = "パスワードの設定はできません";

std::string TestProgram() { return BuiltProgram("tests/x11/lumo_x11_test_program"); }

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
    // The box is another process, whose drawing reaches the server in its own
    // time: both are waited for, the text not assumed done with the triangle.
    ASSERT_TRUE(PumpUntil([&] { return client.ReadPixel(box, 32, 40) == 0xFFFF00u; }, 2000));
    auto darkTextPixels = [&] {
        size_t dark = 0;
        for (uint32_t pixel : client.ReadPixels(box, 60, 16, geometry.width - 76, 32))
            dark += ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 0x60;
        return dark;
    };
    EXPECT_TRUE(PumpUntil([&] { return darkTextPixels() > 50u; }, 2000)) << darkTextPixels() << " dark pixels";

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

}  // namespace
}  // namespace lumo_test
