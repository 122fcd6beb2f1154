// One animated character of the cast.
#pragma once

#include <cstdint>

#include "dib/dib.h"

struct CharacterSlot {
    DibImage** frames;        // walkFrames, tripFrames or spellFrames
    int32_t x;                // left edge of the 170x219 sprite box
    int32_t y;                // top edge; the depth-sort key
    int32_t eraseX;           // box last drawn, within 0 .. sceneWidth - 170
    int32_t eraseY;
    int32_t movingLeft;       // 1: toward smaller x, frames drawn as stored
    uint32_t frameIndex;
    uint32_t frameCount;      // 12, 11 or 15
    int32_t speed;            // pixels moved at each frame advance
    const uint8_t* durations; // the current sequence's duration bytes
    uint8_t countdown;        // ticks left before the next frame advance
    int32_t walkSinceTrip;    // walking ticks since the last trip began, up to 240
    int32_t walkSinceSpell;   // walking ticks since the last spell began, up to 240
    int32_t startDelay;       // ticks to wait before first acting
};

// Points a slot at one of the three sequences: its frames, their duration
// bytes and how many there are.
inline void UseSequence(CharacterSlot& slot, DibImage** frames, const uint8_t* durations, uint32_t frameCount) {
    slot.frames = frames;
    slot.durations = durations;
    slot.frameCount = frameCount;
}
