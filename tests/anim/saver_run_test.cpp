// The built program as the full-screen saver on a private 24-bit X server
// with a known desktop picture and nine characters: after a few seconds
// characters walk over the picture, everything else still shows it, and a
// key ends the program with exit code 0.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/saver_run.h"
#include "support/x11_client.h"
#include "support/xvfb_server.h"

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kBoxWidth = 170;
constexpr int kBoxHeight = 219;

::testing::Environment* const kXvfb =
    ::testing::AddGlobalTestEnvironment(new lumo_test::XvfbEnvironment(kScreenWidth, kScreenHeight, 24));

// The desktop: every pixel a colour of its own position, so any stray
// pixel of the saver shows.
uint32_t DesktopAt(int x, int y) { return uint32_t((x * 3) & 0xFF) << 16 | uint32_t((y * 5) & 0xFF) << 8 | uint32_t((x + y) & 0xFF); }

// Sets the picture as the root's background, as a desktop program would.
void PaintDesktop(lumo_test::X11Client& x) {
    Display* display = x.display();
    const int screen = DefaultScreen(display);
    Pixmap pixmap = XCreatePixmap(display, x.root(), kScreenWidth, kScreenHeight, unsigned(DefaultDepth(display, screen)));
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)), ZPixmap,
                                 0, nullptr, kScreenWidth, kScreenHeight, 32, 0);
    image->data = static_cast<char*>(calloc(size_t(image->bytes_per_line) * kScreenHeight, 1));
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x0 = 0; x0 < kScreenWidth; ++x0) XPutPixel(image, x0, y, DesktopAt(x0, y));
    XPutImage(display, pixmap, DefaultGC(display, screen), image, 0, 0, 0, 0, kScreenWidth, kScreenHeight);
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(display, x.root(), pixmap);
    XClearWindow(display, x.root());
    XFreePixmap(display, pixmap);
    x.Sync();
}

// How many intervals of `length` it takes to cover the sorted positions.
int IntervalsToCover(std::vector<int> positions, int length) {
    std::sort(positions.begin(), positions.end());
    int intervals = 0;
    int coveredUpTo = -1;
    for (int position : positions) {
        if (position <= coveredUpTo) continue;
        ++intervals;
        coveredUpTo = position + length - 1;
    }
    return intervals;
}

// The pixels that differ from the desktop picture.
struct Changes {
    std::vector<int> columns, rows;
    size_t Count() const { return columns.size(); }
    int Width() const { return Count() ? *std::max_element(columns.begin(), columns.end()) - *std::min_element(columns.begin(), columns.end()) + 1 : 0; }
    int Height() const { return Count() ? *std::max_element(rows.begin(), rows.end()) - *std::min_element(rows.begin(), rows.end()) + 1 : 0; }
};

class SaverWalk : public lumo_test::SaverRun {
protected:
    void SetUp() override {
        lumo_test::SaverRun::SetUp();
        PaintDesktop(*x);
    }

    // Runs the full-screen saver with `count` characters for about three
    // seconds (some ninety ticks: every character has started to walk in,
    // and none has walked long enough to trip or cast a spell), records
    // what the screen shows, then presses a key.
    void RunSaver(int count) {
        char value[16];
        std::snprintf(value, sizeof(value), "%08x", unsigned(count));
        WriteStore(StoreWith(std::string("\"LumoCount\"=dword:") + value + "\n"));
        Run({"/s"});
        lumo_test::Pause(3000);
        ASSERT_TRUE(StillRunning(0)) << "the saver ended by itself";
        const std::vector<uint32_t> screen = x->ReadPixels(x->root(), 0, 0, kScreenWidth, kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x0 = 0; x0 < kScreenWidth; ++x0) {
                if (screen[size_t(y) * kScreenWidth + size_t(x0)] == DesktopAt(x0, y)) continue;
                changes.columns.push_back(x0);
                changes.rows.push_back(y);
            }
        }
        x->PressKey(XK_space);
        EXPECT_TRUE(EndsWithZero(5000)) << "after a key";
    }

    Changes changes;
};

// One character: everything that differs from the desktop lies in one
// sprite box, so nothing is left behind where she walked.
TEST_F(SaverWalk, OneCharacterLeavesTheRestOfTheDesktopAsItWas) {
    RunSaver(1);
    EXPECT_GT(changes.Count(), 2000u);
    EXPECT_LE(changes.Width(), kBoxWidth);
    EXPECT_LE(changes.Height(), kBoxHeight);
}

TEST_F(SaverWalk, NineCharactersWalkOverTheFrozenDesktopUntilAKeyEndsIt) {
    RunSaver(9);
    // More than one character shows, and what differs fits in nine boxes.
    EXPECT_GT(changes.Width(), kBoxWidth);
    EXPECT_LE(changes.Count(), size_t(9 * kBoxWidth * kBoxHeight));
    EXPECT_LE(IntervalsToCover(changes.columns, kBoxWidth), 9);
    EXPECT_LE(IntervalsToCover(changes.rows, kBoxHeight), 9);
}

}  // namespace
