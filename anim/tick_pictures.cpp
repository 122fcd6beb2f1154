// The draws of one tick.
#include "anim/tick_pictures.h"

#include <algorithm>

RECT DestinationOf(const PictureDraw& draw, int32_t sceneWidth, int32_t sceneHeight) {
    RECT rect;
    rect.left = std::max<int32_t>(draw.x, 0);
    rect.top = std::max<int32_t>(draw.y, 0);
    // The 64-bit sum cannot overflow before the cap: x 600 with a 100-pixel-wide source in a
    // 640-wide scene ends at 640.
    rect.right = std::min<int64_t>(int64_t(draw.x) + draw.source.right - draw.source.left, sceneWidth);
    rect.bottom = std::min<int64_t>(int64_t(draw.y) + draw.source.bottom - draw.source.top, sceneHeight);
    // A draw past the edge becomes empty, not inverted: left 700 and right 640 give right 700.
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
    return rect;
}

bool SameDraw(const PictureDraw& a, const PictureDraw& b) {
    // The picture is compared by address, not by its pixels.
    return a.picture == b.picture && a.x == b.x && a.y == b.y && a.source.left == b.source.left &&
           a.source.top == b.source.top && a.source.right == b.source.right && a.source.bottom == b.source.bottom &&
           a.stamp == b.stamp;
}
