// The scene and the cast of one saver window: the scene image and its clean
// background, the sprite frames with their duration bytes, the ground mark
// and the nine character slots. The scene preparation, the cast set-up and
// the animation tick work on this record alone; the window that shows it
// derives from it and owns the images.
#pragma once

#include <cstdint>

#include "anim/cast_tables.h"
#include "anim/character_slot.h"
#include "anim/tick_pictures.h"
#include "dib/dib.h"

struct SaverScene {
    int sceneHeight = 0;
    int sceneWidth = 0;
    DibImage* groundMark = nullptr;
    uint8_t walkDurations[kWalkFrameCount] = {};
    uint8_t tripDurations[kTripFrameCount] = {};
    uint8_t spellDurations[kSpellFrameCount] = {};
    int characterCount = 0;
    CharacterSlot slots[kSlotCount] = {};
    DibImage* cleanBackground = nullptr;
    DibImage* walkFrames[kWalkFrameCount] = {};
    DibImage* tripFrames[kTripFrameCount] = {};
    DibImage* spellFrames[kSpellFrameCount] = {};
    int previewMode = 0;  // 1: the scene is scaled into a host's window
    int scene8Bit = 0;    // 1: the scene is 8-bit, 0: 24-bit
    DibImage* sceneImage = nullptr;

    // The frames and the mark turned to face right, made with the cast, so
    // that a tick only copies pictures.
    DibImage* walkFramesMirrored[kWalkFrameCount] = {};
    DibImage* tripFramesMirrored[kTripFrameCount] = {};
    DibImage* spellFramesMirrored[kSpellFrameCount] = {};
    DibImage* groundMarkMirrored = nullptr;

    // Where each picture as stored has pixels that are not the key index,
    // so that a tick draws, erases and repaints only those; the mirrored
    // copies have them mirrored.
    RECT walkFramesOpaque[kWalkFrameCount] = {};
    RECT tripFramesOpaque[kTripFrameCount] = {};
    RECT spellFramesOpaque[kSpellFrameCount] = {};
    RECT groundMarkOpaque = {};

    // What the last tick drew; until a tick has drawn, the next one erases
    // and draws every box.
    TickPictures lastPictures;
    bool lastPicturesKnown = false;
};
