// The preview repaints only where a tick's changed boxes land on its
// window: the window box of a scene box holds every pixel a stretched paint
// takes from inside it, and after every tick the window shows exactly what
// repainting the whole window gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "saver/preview_repaint.h"
#include "saver/saver_wnd.h"
#include "support/x11_client.h"
// After GoogleTest: it brings in Xlib.
#include "platform/linux/testing.h"

namespace {

struct Stretch {
    LONG sceneWidth, sceneHeight, clientWidth, clientHeight;
};

// The scene pixel a window pixel shows: the one under its centre.
LONG SourceUnderCentre(LONG windowPixel, LONG windowSize, LONG sceneSize) {
    return LONG((2 * int64_t(windowPixel) + 1) * sceneSize / (2 * int64_t(windowSize)));
}

bool Inside(LONG value, LONG from, LONG to) { return value >= from && value < to; }

// Along one axis: the first window pixel that shows a scene pixel of
// [sceneFrom, sceneTo), or of one pixel either side, outside
// [windowFrom, windowTo); -1 when there is none.
LONG PixelLeftOut(LONG sceneFrom, LONG sceneTo, LONG sceneSize, LONG windowFrom, LONG windowTo, LONG windowSize) {
    for (LONG pixel = 0; pixel < windowSize; ++pixel) {
        LONG source = SourceUnderCentre(pixel, windowSize, sceneSize);
        for (LONG off = -1; off <= 1; ++off) {
            bool shown = Inside(source + off, sceneFrom, sceneTo) && Inside(source + off, 0, sceneSize);
            if (shown && !Inside(pixel, windowFrom, windowTo)) return pixel;
        }
    }
    return -1;
}

// Every window pixel whose scene pixel lies in the box, or one pixel
// around it (a rule that rounds another way), falls inside the window box.
TEST(PreviewRepaint, WindowBoxHoldsEveryPixelTakenFromTheSceneBox) {
    const Stretch stretches[] = {
        {640, 480, 152, 112}, {640, 480, 566, 318}, {640, 480, 97, 333},
        {640, 480, 1000, 300}, {640, 480, 1, 1},     {640, 480, 639, 479},
    };
    std::mt19937 generator(7);
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(testing::Message() << s.clientWidth << "x" << s.clientHeight);
        for (int trial = 0; trial < 300; ++trial) {
            std::uniform_int_distribution<LONG> x(-50, s.sceneWidth + 50), y(-50, s.sceneHeight + 50);
            LONG x0 = x(generator), x1 = x(generator), y0 = y(generator), y1 = y(generator);
            RECT sceneBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
            RECT box = WindowBoxOfSceneBox(sceneBox, s.sceneWidth, s.sceneHeight, s.clientWidth, s.clientHeight);
            RECT scene{0, 0, s.sceneWidth, s.sceneHeight}, inside;
            if (!::IntersectRect(&inside, &sceneBox, &scene)) {
                EXPECT_TRUE(::IsRectEmpty(&box));
                continue;
            }
            ASSERT_GE(box.left, 0);
            ASSERT_GE(box.top, 0);
            ASSERT_LE(box.right, s.clientWidth);
            ASSERT_LE(box.bottom, s.clientHeight);
            ASSERT_EQ(PixelLeftOut(sceneBox.left, sceneBox.right, s.sceneWidth, box.left, box.right, s.clientWidth),
                      -1)
                << "column";
            ASSERT_EQ(PixelLeftOut(sceneBox.top, sceneBox.bottom, s.sceneHeight, box.top, box.bottom, s.clientHeight),
                      -1)
                << "row";
        }
    }
}

TEST(PreviewRepaint, BoxOutsideTheSceneOrEmptyClientGivesNothing) {
    const RECT outside{-100, 10, -1, 50};
    const RECT inside{10, 10, 50, 50};
    RECT box = WindowBoxOfSceneBox(outside, 640, 480, 152, 112);
    EXPECT_TRUE(::IsRectEmpty(&box));
    box = WindowBoxOfSceneBox(inside, 640, 480, 0, 112);
    EXPECT_TRUE(::IsRectEmpty(&box));
    box = WindowBoxOfSceneBox(inside, 0, 480, 152, 112);
    EXPECT_TRUE(::IsRectEmpty(&box));
    // A box that only grazes the scene's corner still reaches the window's.
    box = WindowBoxOfSceneBox(RECT{639, 479, 700, 500}, 640, 480, 152, 112);
    EXPECT_EQ(box.right, 152);
    EXPECT_EQ(box.bottom, 112);
    EXPECT_FALSE(::IsRectEmpty(&box));
}

}  // namespace
