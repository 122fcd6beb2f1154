// The work of one animation tick on the scene and the cast.
#pragma once

#include "anim/saver_scene.h"
#include "platform/win32.h"

// The boxes of the scene a tick changed: every slot's erased box, then the
// box of each sprite drawn. The window repaints them.
struct ChangedBoxes {
    RECT boxes[2 * kSlotCount];
    int count = 0;
};

// Erases every character from the clean background, advances and redraws
// the active ones in depth order, lets them choose what to do next, brings
// back those that left and restores the depth order.
void AdvanceScene(SaverScene& scene, ChangedBoxes& changed);
