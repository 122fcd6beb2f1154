// The built program as the full-screen saver on X screens of two monitors,
// set with `xrandr --setmonitor` as a user's session sets them: one window
// over each monitor, each with an animation of its own; nothing drawn where
// no monitor shows; a key, or a click on either monitor, ends both, and the
// seed is stored once.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/saver_run.h"
#include "support/x11_client.h"

namespace {

constexpr uint32_t kMarker = 0xFF00FF;

struct Area {
    int x, y, width, height;
};

// Each monitor's part of the desktop shows the same picture, so two
// monitors that showed the same animation would show the same pixels.
uint32_t DesktopAt(int x, int y, int period) {
    int column = x % period;
    return uint32_t((column * 3) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF) << 8 | uint32_t((column + y) & 0xFF);
}

class MonitorsRun : public lumo_test::SaverRun {
protected:
    // A server of that size whose monitors are `monitors`, as xrandr's
    // --setmonitor arguments ("NAME GEOMETRY OUTPUT").
    void StartScreen(int width, int height, const std::vector<std::string>& monitors) {
        StartServer({std::to_string(width) + "x" + std::to_string(height) + "x24"});
        screenWidth = width;
        screenHeight = height;
        for (const std::string& monitor : monitors) {
            std::string command = "DISPLAY=" + server->DisplayName() + " xrandr --setmonitor " + monitor + " >/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
    }

    // The desktop as the root's background: the picture repeated every
    // `period` columns, the marker inside `unseen`.
    void PaintDesktop(int period, const Area& unseen = {0, 0, 0, 0}) {
        Display* display = x->display();
        const int screen = DefaultScreen(display);
        Pixmap pixmap = XCreatePixmap(display, x->root(), unsigned(screenWidth), unsigned(screenHeight),
                                      unsigned(DefaultDepth(display, screen)));
        XImage* image = XCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)),
                                     ZPixmap, 0, nullptr, unsigned(screenWidth), unsigned(screenHeight), 32, 0);
        image->data = static_cast<char*>(calloc(size_t(image->bytes_per_line) * size_t(screenHeight), 1));
        for (int y = 0; y < screenHeight; ++y)
            for (int x0 = 0; x0 < screenWidth; ++x0) XPutPixel(image, x0, y, Desktop(x0, y, period, unseen));
        XPutImage(display, pixmap, DefaultGC(display, screen), image, 0, 0, 0, 0, unsigned(screenWidth),
                  unsigned(screenHeight));
        XDestroyImage(image);
        XSetWindowBackgroundPixmap(display, x->root(), pixmap);
        XClearWindow(display, x->root());
        XFreePixmap(display, pixmap);
        x->Sync();
    }
    static uint32_t Desktop(int x0, int y, int period, const Area& unseen) {
        bool inUnseen = x0 >= unseen.x && x0 < unseen.x + unseen.width && y >= unseen.y && y < unseen.y + unseen.height;
        return inUnseen ? kMarker : DesktopAt(x0, y, period);
    }

    void RunCharacters(int count) {
        WriteStore(StoreWith("\"LumoCount\"=dword:0000000" + std::to_string(count) + "\n"));
        WatchStore();
        Run({"/s"});
    }

    // The program's viewable top-level windows, once there are `count`.
    std::vector<lumo_test::WindowGeometry> SaverWindows(size_t count) {
        std::vector<lumo_test::WindowGeometry> shown;
        lumo_test::PollUntil(
            [&] {
                shown.clear();
                for (Window window : x->Stacking()) {
                    lumo_test::WindowGeometry geometry = x->Geometry(window);
                    if (lumo_test::ClassOf(x->display(), window).rfind("Afx:", 0) == 0 && geometry.viewable)
                        shown.push_back(geometry);
                }
                return shown.size() >= count;
            },
            8000);
        std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        return shown;
    }

    // Screen pixels of `area` that differ from the desktop picture.
    size_t ChangedPixels(const Area& area, int period) {
        std::vector<uint32_t> pixels = x->ReadPixels(x->root(), area.x, area.y, area.width, area.height);
        size_t changed = 0;
        for (int y = 0; y < area.height; ++y)
            for (int x0 = 0; x0 < area.width; ++x0)
                if (pixels[size_t(y) * size_t(area.width) + size_t(x0)] != DesktopAt(area.x + x0, area.y + y, period))
                    ++changed;
        return changed;
    }

    // For each row of `area`, whether any of its pixels differs from the desktop.
    std::vector<bool> ChangedRows(const Area& area, int period) {
        std::vector<uint32_t> pixels = x->ReadPixels(x->root(), area.x, area.y, area.width, area.height);
        std::vector<bool> rows(size_t(area.height), false);
        for (int y = 0; y < area.height; ++y)
            for (int x0 = 0; x0 < area.width && !rows[size_t(y)]; ++x0)
                rows[size_t(y)] = pixels[size_t(y) * size_t(area.width) + size_t(x0)] !=
                                  DesktopAt(area.x + x0, area.y + y, period);
        return rows;
    }

    // Every later write of the settings store, by the file names it lands under.
    void WatchStore() {
        watch = inotify_init1(IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, StoreFolder().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    }
    int StoreWrites() {
        int writes = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        while ((length = read(watch, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + length;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                bool store = event->len > 0 && std::string(event->name) == "user.reg";
                if (store && ((event->mask & IN_MOVED_TO) || (event->mask & IN_CLOSE_WRITE))) ++writes;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return writes;
    }
    void TearDown() override {
        if (watch >= 0) close(watch);
        lumo_test::SaverRun::TearDown();
    }

    // Ends with 0, both windows gone, and one RandomSeed written.
    void ExpectOneEndOfBoth() {
        EXPECT_TRUE(EndsWithZero(5000));
        EXPECT_TRUE(SaverWindows(1).empty());
        EXPECT_EQ(StoreWrites(), 1);
        EXPECT_NE(ReadStore().find("\"RandomSeed\"=hex:"), std::string::npos);
    }

    int screenWidth = 0, screenHeight = 0;
    int watch = -1;
};

void ExpectGeometry(const lumo_test::WindowGeometry& window, int x, int y, int width, int height) {
    EXPECT_EQ(window.x, x);
    EXPECT_EQ(window.y, y);
    EXPECT_EQ(window.width, width);
    EXPECT_EQ(window.height, height);
}

TEST_F(MonitorsRun, TwoMonitorsShowAnimationsOfTheirOwnAndAKeyEndsBoth) {
    StartScreen(3840, 1080, {"LEFT 1920/508x1080/286+0+0 screen", "RIGHT 1920/508x1080/286+1920+0 none"});
    PaintDesktop(1920);
    // Four characters on each leave rows free, which nine do not.
    RunCharacters(4);
    std::vector<lumo_test::WindowGeometry> windows = SaverWindows(2);
    ASSERT_EQ(windows.size(), 2u);
    ExpectGeometry(windows[0], 0, 0, 1920, 1080);
    ExpectGeometry(windows[1], 1920, 0, 1920, 1080);

    // By then every character has walked in, and none can have left, tripped
    // or been placed anew: where they walk is what the seed chose.
    lumo_test::Pause(4500);
    ASSERT_TRUE(StillRunning(0)) << "the saver ended by itself";
    std::vector<bool> leftRows = ChangedRows({0, 0, 1920, 1080}, 1920);
    std::vector<bool> rightRows = ChangedRows({1920, 0, 1920, 1080}, 1920);
    EXPECT_GT(std::count(leftRows.begin(), leftRows.end(), true), 219) << "too few characters on the left monitor";
    EXPECT_GT(std::count(rightRows.begin(), rightRows.end(), true), 219) << "too few characters on the right monitor";
    // Twins, even started a moment apart, walk along the same rows.
    int rowsOfOneOnly = 0;
    for (size_t row = 0; row < leftRows.size(); ++row) rowsOfOneOnly += leftRows[row] != rightRows[row] ? 1 : 0;
    EXPECT_GT(rowsOfOneOnly, 20) << "both monitors show the same animation";

    x->PressKey(XK_space);
    ExpectOneEndOfBoth();
}

TEST_F(MonitorsRun, NothingIsDrawnWhereNoMonitorShowsAndAClickOnTheSmallerOneEndsBoth) {
    StartScreen(4480, 1440, {"BIG 2560/597x1440/336+0+0 screen", "SMALL 1920/508x1080/286+2560+0 none"});
    const Area unseen{2560, 1080, 1920, 360};
    PaintDesktop(4480, unseen);
    // The pointer rests on the smaller monitor, where the click comes.
    x->MovePointer(3500, 500);
    RunCharacters(9);
    std::vector<lumo_test::WindowGeometry> windows = SaverWindows(2);
    ASSERT_EQ(windows.size(), 2u);
    ExpectGeometry(windows[0], 0, 0, 2560, 1440);
    ExpectGeometry(windows[1], 2560, 0, 1920, 1080);

    size_t smallChanged = 0;
    for (int look = 0; look < 20; ++look) {
        lumo_test::Pause(200);
        std::vector<uint32_t> area = x->ReadPixels(x->root(), unseen.x, unseen.y, unseen.width, unseen.height);
        size_t foreign = size_t(std::count_if(area.begin(), area.end(), [](uint32_t p) { return p != kMarker; }));
        ASSERT_EQ(foreign, 0u) << "pixels drawn where no monitor shows, look " << look;
        smallChanged = std::max(smallChanged, ChangedPixels({2560, 0, 1920, 1080}, 4480));
    }
    EXPECT_GT(smallChanged, 2000u) << "no characters on the smaller monitor";
    ASSERT_TRUE(StillRunning(0)) << "the saver ended by itself";

    x->Click(Button1);
    ExpectOneEndOfBoth();
}

}  // namespace
