// The part of the scene a tick must redraw, from the pictures drawn on the
// tick before and on this one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/animation_tick.h"

namespace {

// Each test hands FindChangedArea a list of draws for the tick before and one for this tick, and
// judges the rectangles it leaves in a SceneArea. The table test compares them as text, so their
// number and order count as well as their edges. The other two tests use a draw of no pixels and
// 500 rounds of scattered boxes, where staying inside the scene, not overlapping and covering
// every box are checked instead of exact values. No picture is painted at any point, and no state
// passes from one case to the next.
constexpr int32_t kW = 640, kH = 480;

// Stand-ins for pictures: only their addresses are compared.
DibImage frameA, frameB, mark;

// The source rectangle starts at (0,0), so the box on the scene runs from x to x + 170 and from y
// to y + 219, or y + 59 for a stamp. A frame at (100,50) covers (100,50,270,269); a stamp at
// (100,207) covers (100,207,270,266).
PictureDraw Draw(DibImage* picture, int32_t x, int32_t y, bool stamp = false) {
    return PictureDraw{picture, x, y, RECT{0, 0, 170, stamp ? 59 : 219}, stamp};
}

// Relies on a new TickPictures having a count of zero. The caller keeps the list within the room
// of `draws`; the longest here has 18.
TickPictures List(const std::vector<PictureDraw>& draws) {
    TickPictures list;
    for (const PictureDraw& draw : draws) list.draws[list.count++] = draw;
    return list;
}

// Rectangles follow each other in stored order without a separator, and an empty area gives "",
// the text the cases without change expect.
std::string Describe(const SceneArea& area) {
    std::string text;
    for (int i = 0; i < area.count; ++i) {
        const RECT& r = area.rects[i];
        text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                std::to_string(r.bottom) + ")";
    }
    return text;
}

struct AreaCase {
    const char* name;
    std::vector<PictureDraw> before, now;
    const char* area;
};

// The expected boxes can be worked out by hand. In the swapped pair, (100,50,270,269) and
// (200,100,370,319) share (200,100,270,269). In the case with the reordered draws before a stamp,
// the two frames share (60,30,170,219), which itself meets the mark's (100,207,270,266), so one
// rectangle around both is expected: (60,30,270,266).
TEST(ChangedArea, CoversWhatDiffersAndNothingElse) {
    const AreaCase cases[] = {
        {"nothing drawn", {}, {}, ""},
        {"the same picture in the same place", {Draw(&frameA, 100, 50)}, {Draw(&frameA, 100, 50)}, ""},
        {"a step of eight pixels: both boxes, as one", {Draw(&frameA, 100, 50)}, {Draw(&frameB, 92, 50)},
         "(92,50,270,269)"},
        {"the next frame in place", {Draw(&frameA, 100, 50)}, {Draw(&frameB, 100, 50)}, "(100,50,270,269)"},
        {"a character gone", {Draw(&frameA, 100, 50), Draw(&frameB, 400, 200)}, {Draw(&frameA, 100, 50)},
         "(400,200,570,419)"},
        {"a character come", {}, {Draw(&frameA, 400, 200)}, "(400,200,570,419)"},
        {"a stamp this tick, the frame unchanged",
         {Draw(&frameA, 100, 50)},
         {Draw(&mark, 100, 207, true), Draw(&frameA, 100, 50)},
         "(100,207,270,266)"},
        {"a stamp last tick only", {Draw(&mark, 100, 207, true), Draw(&frameA, 100, 50)}, {Draw(&frameA, 100, 50)},
         "(100,207,270,266)"},
        {"the same stamp on its second tick, below another character: nothing",
         {Draw(&frameB, 60, 30), Draw(&mark, 100, 207, true), Draw(&frameA, 100, 50)},
         {Draw(&frameB, 60, 30), Draw(&mark, 100, 207, true), Draw(&frameA, 100, 50)}, ""},
        {"the same stamp, the draws before it in another order: their overlap and the mark",
         {Draw(&frameB, 60, 30), Draw(&frameA, 0, 0), Draw(&mark, 100, 207, true)},
         {Draw(&frameA, 0, 0), Draw(&frameB, 60, 30), Draw(&mark, 100, 207, true)},
         "(60,30,270,266)"},
        {"two overlapping characters in swapped order: their overlap",
         {Draw(&frameA, 100, 50), Draw(&frameB, 200, 100)},
         {Draw(&frameB, 200, 100), Draw(&frameA, 100, 50)},
         "(200,100,270,269)"},
        {"two apart in swapped order", {Draw(&frameA, 0, 0), Draw(&frameB, 300, 0)},
         {Draw(&frameB, 300, 0), Draw(&frameA, 0, 0)}, ""},
        {"two alike draws, both kept", {Draw(&frameA, 10, 10), Draw(&frameA, 10, 10)},
         {Draw(&frameA, 10, 10), Draw(&frameA, 10, 10)}, ""},
        {"one of two alike draws gone: the other still covers it",
         {Draw(&frameA, 10, 10), Draw(&frameA, 10, 10)}, {Draw(&frameA, 10, 10)}, "(10,10,180,229)"},
        {"cut to the scene", {}, {Draw(&frameA, 560, 400)}, "(560,400,640,480)"},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneArea area;
        FindChangedArea(List(c.before), List(c.now), kW, kH, area);
        EXPECT_EQ(Describe(area), c.area);
    }
}

// A draw whose source rectangle is empty (a character just off the scene)
// changes no pixel, wherever its box lies.
TEST(ChangedArea, DrawsOfNoPixelsChangeNothing) {
    // Left and right are both 170, so the width is 0 while the height is still 219: one empty side
    // must be enough to drop the draw.
    PictureDraw offScene{&frameA, 0, 50, RECT{170, 0, 170, 219}, false};
    SceneArea area;
    FindChangedArea(List({}), List({offScene}), kW, kH, area);
    EXPECT_EQ(area.count, 0);
}

// However the boxes meet, the rectangles never overlap, so no pixel is
// erased after its redraw; and no box is left out.
TEST(ChangedArea, RectanglesAreDisjointAndCoverEveryChangedBox) {
    // The fixed seed brings a failing round back when the same build runs again.
    uint32_t state = 12345;
    auto next = [&state](int32_t range) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are shifted out.
        // The 24 bits left keep the result non-negative; `range` must be above zero.
        return int32_t((state >> 8) % uint32_t(range));
    };
    for (int round = 0; round < 500; ++round) {
        std::vector<PictureDraw> before, now;
        // Corners fall between -100 and 539 across and -100 and 379 down, so boxes stick out over
        // all four edges. The lists use different pictures, so no draw has an equal in the other
        // list and every box counts as changed.
        for (int i = 0; i < 18; ++i) before.push_back(Draw(&frameA, next(kW) - 100, next(kH) - 100, i % 5 == 0));
        for (int i = 0; i < 18; ++i) now.push_back(Draw(&frameB, next(kW) - 100, next(kH) - 100, i % 7 == 0));
        SceneArea area;
        FindChangedArea(List(before), List(now), kW, kH, area);
        for (int i = 0; i < area.count; ++i) {
            const RECT& a = area.rects[i];
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= kW && a.bottom <= kH) << Describe(area);
            for (int k = i + 1; k < area.count; ++k) {
                const RECT& b = area.rects[k];
                // Right and bottom edges are exclusive: a rectangle ending at 270 and one starting
                // at 270 touch but share no pixel.
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << Describe(area);
            }
        }
        auto covered = [&area](int32_t x, int32_t y) {
            for (int i = 0; i < area.count; ++i) {
                const RECT& r = area.rects[i];
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
            }
            return false;
        };
        for (const auto* list : {&before, &now}) {
            for (const PictureDraw& draw : *list) {
                RECT box = DestinationOf(draw, kW, kH);
                // Every seventh pixel each way is probed, 25 by 32 = 800 for a whole frame box
                // instead of 37,230.
                for (int32_t y = box.top; y < box.bottom; y += 7)
                    for (int32_t x = box.left; x < box.right; x += 7) ASSERT_TRUE(covered(x, y)) << x << "," << y;
            }
        }
    }
}

}  // namespace
