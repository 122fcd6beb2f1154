// Which parts of the scene a tick's pictures change.
#include "anim/changed_area.h"

#include <iterator>

namespace {

// Adds a rectangle, merging it with every one it meets into their bounds,
// so that the area's rectangles never overlap and each pixel is redrawn once.
void AddToArea(SceneArea& area, RECT rect) {
    if (IsRectEmpty(&rect)) return;
    for (int i = 0; i < area.count;) {
        RECT overlap;
        if (IntersectRect(&overlap, &area.rects[i], &rect)) {
            UnionRect(&rect, &area.rects[i], &rect);
            area.rects[i] = area.rects[--area.count];
            i = 0;  // the larger rectangle may now meet one already passed
        } else {
            ++i;
        }
    }
    if (area.count == int(std::size(area.rects))) {
        // A full list would take one more box; one box holding all is as right.
        for (int i = 0; i < area.count; ++i) UnionRect(&rect, &area.rects[i], &rect);
        area.count = 0;
    }
    area.rects[area.count++] = rect;
}

}  // namespace

void FindChangedArea(const TickPictures& before, const TickPictures& now, int32_t sceneWidth, int32_t sceneHeight,
                     SceneArea& area) {
    area.count = 0;
    // For each draw of `now`, the draw of `before` that put the same pixels
    // there, or -1. A stamp is never the same: the mark changes the clean
    // background, so both ticks' stamps are redrawn.
    int matchOf[2 * kSlotCount];
    bool matched[2 * kSlotCount] = {};
    RECT nowRects[2 * kSlotCount];
    for (int i = 0; i < now.count; ++i) {
        nowRects[i] = DestinationOf(now.draws[i], sceneWidth, sceneHeight);
        matchOf[i] = -1;
        if (now.draws[i].stamp) continue;
        for (int j = 0; j < before.count; ++j) {
            if (matched[j] || !SameDraw(now.draws[i], before.draws[j])) continue;
            matchOf[i] = j;
            matched[j] = true;
            break;
        }
    }

    for (int j = 0; j < before.count; ++j) {
        if (!matched[j]) AddToArea(area, DestinationOf(before.draws[j], sceneWidth, sceneHeight));
    }
    for (int i = 0; i < now.count; ++i) {
        if (matchOf[i] < 0) AddToArea(area, nowRects[i]);
    }
    // Two unchanged draws that overlap and swapped places in the order (a
    // re-sort) show the other one on top where they meet.
    for (int i = 0; i < now.count; ++i) {
        for (int k = i + 1; k < now.count; ++k) {
            if (matchOf[i] < 0 || matchOf[k] < 0 || matchOf[i] < matchOf[k]) continue;
            RECT overlap;
            if (IntersectRect(&overlap, &nowRects[i], &nowRects[k])) AddToArea(area, overlap);
        }
    }
}
