// The part of the scene a tick has to erase, redraw and repaint: where the
// pictures it draws differ from those of the tick before.
#pragma once

#include "anim/tick_pictures.h"

// Disjoint rectangles inside the scene.
struct SceneArea {
    RECT rects[4 * kSlotCount];
    int count = 0;
};

// Outside the area, drawing `now` over the clean background gives the pixels
// that drawing `before` gave. Inside it lie every draw of one list that the
// other lacks, every ground-mark stamp of both (a mark stamped last tick has
// since gone under the characters drawn before it), and the overlap of two
// draws that changed their order.
void FindChangedArea(const TickPictures& before, const TickPictures& now, int32_t sceneWidth, int32_t sceneHeight,
                     SceneArea& area);
