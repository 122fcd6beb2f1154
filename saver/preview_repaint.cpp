// Where a changed box of the scaled preview scene lands on the window.
#include "saver/preview_repaint.h"

#include <algorithm>
#include <cstdint>

namespace {

// The window pixels [first, last) whose source lies in [from, to) of a
// source of `sourceSize` pixels stretched over `windowSize` pixels.
void ScaleSpan(LONG from, LONG to, LONG sourceSize, LONG windowSize, LONG* first, LONG* last) {
    int64_t grownFrom = std::max<int64_t>(int64_t(from) - 1, 0);
    int64_t grownTo = std::min<int64_t>(int64_t(to) + 1, sourceSize);
    int64_t low = grownFrom * windowSize / sourceSize;                            // rounded down
    int64_t high = (grownTo * windowSize + sourceSize - 1) / sourceSize;          // rounded up
    *first = LONG(std::clamp<int64_t>(low, 0, windowSize));
    *last = LONG(std::clamp<int64_t>(high, 0, windowSize));
}

}  // namespace

RECT WindowBoxOfSceneBox(const RECT& sceneBox, LONG sceneWidth, LONG sceneHeight, LONG clientWidth,
                         LONG clientHeight) {
    RECT box{0, 0, 0, 0};
    if (sceneWidth <= 0 || sceneHeight <= 0 || clientWidth <= 0 || clientHeight <= 0) return box;
    RECT scene{0, 0, sceneWidth, sceneHeight};
    RECT inside;
    if (!IntersectRect(&inside, &sceneBox, &scene)) return box;
    ScaleSpan(inside.left, inside.right, sceneWidth, clientWidth, &box.left, &box.right);
    ScaleSpan(inside.top, inside.bottom, sceneHeight, clientHeight, &box.top, &box.bottom);
    return box;
}
