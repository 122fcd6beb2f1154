// Clipping of the character boxes to the scene: which part of a picture
// shows, where it lands, and which rectangles to erase and repaint.
#pragma once

#include <cstdint>

#include "anim/character_slot.h"
#include "platform/win32.h"

// The visible part of a picture along one axis: source pixels from start up
// to (not including) end, landing at destination. A picture wholly outside
// the scene gives end <= start, which transfers nothing.
struct ClippedSpan {
    int32_t sourceStart;
    int32_t sourceEnd;
    int32_t destination;
};

// A picture `length` long placed at `position` on an axis `sceneLength` long.
ClippedSpan ClipSpan(int32_t position, int32_t length, int32_t sceneLength);

// The source rectangle of a transfer clipped along both axes.
RECT SourceRectOf(const ClippedSpan& columns, const ClippedSpan& rows);

// The sprite box's left edge held inside the scene, 0 to sceneWidth - 170.
int32_t ClampedBoxLeft(int32_t x, int32_t sceneWidth);

// The box a slot drew last tick, cut to the scene's top and bottom.
RECT EraseRectOf(const CharacterSlot& slot, int32_t sceneHeight);

// The box to repaint for a sprite drawn at height y with clamped left edge.
RECT RepaintBoxOf(int32_t boxLeft, int32_t y);
