// What one tick draws into the scene, in drawing order: each character's
// frame, preceded by the ground mark on the ticks her spell stamps it. The
// tick keeps the list it drew last, so that the next one can tell which
// parts of the scene would come out the same.
#pragma once

#include <cstdint>

#include "anim/cast_tables.h"
#include "dib/dib.h"
#include "platform/win32.h"

struct PictureDraw {
    DibImage* picture;  // a frame or the ground mark, already facing her way
    int32_t x;          // where the source rectangle's top-left pixel lands
    int32_t y;
    RECT source;        // clipped to the scene and to the picture's opaque bounds; may be empty
    bool stamp;         // the ground mark, stamped into the clean background too
};

struct TickPictures {
    PictureDraw draws[2 * kSlotCount];
    int count = 0;
};

// The scene pixels a draw can change, cut to a scene of the given size.
RECT DestinationOf(const PictureDraw& draw, int32_t sceneWidth, int32_t sceneHeight);

// Two draws that put the same pixels in the same place.
bool SameDraw(const PictureDraw& a, const PictureDraw& b);
