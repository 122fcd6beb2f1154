// The built program's characters on screens of different densities: on a
// 27-inch 4K monitor they are drawn twice as tall as on full HD, as they are
// on full HD with --scale 2; on a 4K screen of ordinary density they keep
// their size.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/saver_run.h"
#include "support/x11_client.h"

namespace {

constexpr uint32_t kDesktop = 0x204060;
constexpr uint32_t kMarkBlack = 0x000000;

class ScaleRun : public lumo_test::SaverRun {
protected:
    // A plain desktop on a server of that size; `monitor` as xrandr's
    // --setmonitor takes it, or empty for the server's own.
    void StartScreen(int width, int height, const std::string& monitor) {
        StartServer({std::to_string(width) + "x" + std::to_string(height) + "x24"});
        if (!monitor.empty()) {
            std::string command = "DISPLAY=" + server->DisplayName() + " xrandr --setmonitor " + monitor + " >/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        XSetWindowBackground(x->display(), x->root(), kDesktop);
        XClearWindow(x->display(), x->root());
        x->Sync();
        screenWidth = width;
        screenHeight = height;
    }

    // One character for about three seconds: the tallest her pictures came
    // out on the screen, in rows. Her pictures differ in height by some
    // rows, so the looks may miss the tallest by that much.
    int DrawnHeight(const std::vector<std::string>& arguments) {
        WriteStore(StoreWith("\"LumoCount\"=dword:00000001\n"));
        Run(arguments);
        EXPECT_NE(FindSaverWindow(10000), 0u);
        // A large window may take a while to show its first whole picture
        // on a busy machine; until then it is not one character's height.
        lumo_test::PollUntil([&] { return ChangedRows().size() < size_t(screenHeight) / 2; }, 15000);
        int tallest = 0;
        for (int look = 0; look < 30; ++look) {
            lumo_test::Pause(100);
            std::vector<int> rows = ChangedRows();
            if (!rows.empty()) tallest = std::max(tallest, rows.back() - rows.front() + 1);
        }
        EXPECT_TRUE(StillRunning(0)) << "the saver ended by itself";
        x->PressKey(XK_space);
        EXPECT_TRUE(EndsWithZero(5000));
        return tallest;
    }

    // The rows of the screen with any pixel of a character: neither the
    // desktop's nor the black of the marks her spells leave for good.
    std::vector<int> ChangedRows() {
        std::vector<uint32_t> pixels = x->ReadPixels(x->root(), 0, 0, screenWidth, screenHeight);
        std::vector<int> rows;
        for (int y = 0; y < screenHeight; ++y) {
            const uint32_t* row = pixels.data() + size_t(y) * size_t(screenWidth);
            if (std::any_of(row, row + screenWidth, [](uint32_t p) { return p != kDesktop && p != kMarkBlack; }))
                rows.push_back(y);
        }
        return rows;
    }

    int screenWidth = 0, screenHeight = 0;
};

// Each case measures full HD first, on a server of its own, so the cases run
// side by side.
struct ScaleCase {
    const char* name;
    int width, height;
    const char* monitor;  // as xrandr's --setmonitor takes it; empty: the server's own
    std::vector<std::string> arguments;
    int timesFullHd;
};

class ScaleRunTest : public ScaleRun, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleRunTest, CharactersAreDrawnAtTheirScaleOfFullHd) {
    const ScaleCase& scale = GetParam();
    StartScreen(1920, 1080, "");
    const int fullHd = DrawnHeight({"/s"});
    ASSERT_GT(fullHd, 150);
    ASSERT_LE(fullHd, 219);

    StartScreen(scale.width, scale.height, scale.monitor);
    EXPECT_NEAR(DrawnHeight(scale.arguments), scale.timesFullHd * fullHd, 25);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScaleRunTest,
    ::testing::Values(
        // 597 mm wide: a 27-inch monitor, 163 pixels per inch.
        ScaleCase{"Uhd27InchMonitor", 3840, 2160, "UHD 3840/597x2160/336+0+0 screen", {"/s"}, 2},
        ScaleCase{"FullHdAskedForTwo", 1920, 1080, "", {"--scale", "2"}, 2},
        // The server's own monitor: 96 pixels per inch, a large television.
        ScaleCase{"UhdTelevision", 3840, 2160, "", {"/s"}, 1}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

}  // namespace
