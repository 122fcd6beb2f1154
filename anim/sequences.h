// The three animation sequences: the bitmap each frame shows and its
// duration byte (a frame stays on screen for twice its byte in ticks), in the
// order the frames play. The numbers are bitmap resources of the program.
#pragma once

#include <cstdint>

#include "anim/cast_tables.h"
#include "platform/win32.h"

// Walking with the staff. 143 comes first and 132 last.
extern const WORD kWalkBitmaps[kWalkFrameCount];
extern const uint8_t kWalkDurationBytes[kWalkFrameCount];

// Lying face down after a fall, kicking, settling, then lifting the head.
extern const WORD kTripBitmaps[kTripFrameCount];
extern const uint8_t kTripDurationBytes[kTripFrameCount];

// Raising the wand, striking the ground in front, recovering.
extern const WORD kSpellBitmaps[kSpellFrameCount];
extern const uint8_t kSpellDurationBytes[kSpellFrameCount];

// The black ellipse a spell leaves on the ground.
constexpr WORD kGroundMarkBitmap = 144;

// The spell frame (wand on the ground) during which the mark is stamped.
constexpr uint32_t kMarkFrameIndex = 5;
