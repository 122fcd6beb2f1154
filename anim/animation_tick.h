// The work of one animation tick on the scene and the cast.
#pragma once

#include <cstdint>

#include "anim/saver_scene.h"
#include "platform/win32.h"

// The boxes of the scene image a tick changed (in its own pixels, whatever
// the character scale), for the window to repaint. None
// when the tick changed no pixel.
struct ChangedBoxes {
    RECT boxes[4 * kSlotCount];
    int count = 0;
    // The tick redrew every box: the first tick, one whose 8-bit colour
    // table changed (which recolours every pixel painted through it), or
    // every tick with the skipping turned off.
    bool everyBoxRedrawn = false;
};

// Advances the active characters in depth order, lets them choose what to
// do next, brings back those that left and restores the depth order; then
// brings the scene to what erasing every character's last box from the
// clean background and drawing them all again gives, erasing and drawing
// only where that differs from what the last tick drew.
void AdvanceScene(SaverScene& scene, ChangedBoxes& changed);

// The same tick on the cast alone: advances it as AdvanceScene would and
// remembers its pictures, but touches no image; true when drawing them
// would change some pixel of the scene (the tick is not a quiet one).
bool AdvanceCastOnly(SaverScene& scene);

// Test and benchmark hook: false erases, draws and reports every box on
// every tick, as if every character had changed.
void SetUnchangedPicturesSkipped(bool skipped);

// The part of the scene a tick has to erase, redraw and repaint, as disjoint
// rectangles inside the scene.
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

// The scene pixels a draw can change, cut to a scene of the given size.
RECT DestinationOf(const PictureDraw& draw, int32_t sceneWidth, int32_t sceneHeight);
