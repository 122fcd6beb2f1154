// The cast: loading the three sequences, placing the nine characters at
// random just outside the scene and ordering them by height.
#include "anim/cast.h"

#include <cstddef>
#include <utility>

#include "anim/entry_position.h"
#include "anim/random.h"
#include "anim/sequences.h"

namespace {

void LoadSequence(DibImage** frames, uint8_t* durations, const WORD* bitmaps, const uint8_t* durationBytes,
                  int frameCount) {
    for (int i = 0; i < frameCount; ++i) {
        frames[i] = DibLoadResource(bitmaps[i]);
        durations[i] = durationBytes[i];
    }
}

// Four draws per slot, in this order: two for the direction, one for the
// height, one for the starting frame.
void PlaceSlot(CharacterSlot& slot, DibImage** walkFrames, const uint8_t* walkDurations, int32_t sceneWidth,
               int32_t sceneHeight) {
    UseSequence(slot, walkFrames, walkDurations, kWalkFrameCount);

    const int32_t directionDraw1 = NextRandom();
    const int32_t directionDraw2 = NextRandom();
    slot.movingLeft = (directionDraw1 % 2 == directionDraw2 % 2) ? 1 : 0;

    slot.y = EntryTop(NextRandom(), sceneHeight);
    slot.x = EntryLeft(slot.movingLeft, sceneWidth);
    slot.eraseX = slot.x >= 0 ? sceneWidth - kSpriteWidth : 0;
    slot.eraseY = slot.y;

    slot.frameIndex = uint32_t(NextRandom() % kWalkFrameCount);
    slot.countdown = uint8_t(2 * walkDurations[slot.frameIndex]);

    slot.speed = 8;
    slot.walkSinceTrip = 0;
    slot.walkSinceSpell = 0;
}

DibImage* MirroredCopyOf(DibImage* picture) {
    if (!picture) return nullptr;
    RECT size;
    DibGetSize(picture, &size);
    DibImage* mirrored = DibCreate(size.right, size.bottom, 0);
    DibCopy(mirrored, picture, 0, 0, kKeyOff);
    DibMirror(mirrored);
    return mirrored;
}

template <size_t count>
void PrepareTable(DibImage* (&mirrored)[count], RECT (&opaque)[count], DibImage* const (&frames)[count]) {
    for (size_t i = 0; i < count; ++i) {
        mirrored[i] = MirroredCopyOf(frames[i]);
        DibOpaqueBounds(frames[i], &opaque[i]);
    }
}

}  // namespace

void SetUpCast(SaverScene& scene) {
    for (DibImage*& frame : scene.spellFrames) frame = nullptr;
    for (DibImage*& frame : scene.tripFrames) frame = nullptr;
    for (DibImage*& frame : scene.walkFrames) frame = nullptr;

    LoadSequence(scene.spellFrames, scene.spellDurations, kSpellBitmaps, kSpellDurationBytes, kSpellFrameCount);
    LoadSequence(scene.tripFrames, scene.tripDurations, kTripBitmaps, kTripDurationBytes, kTripFrameCount);
    LoadSequence(scene.walkFrames, scene.walkDurations, kWalkBitmaps, kWalkDurationBytes, kWalkFrameCount);

    for (CharacterSlot& slot : scene.slots)
        PlaceSlot(slot, scene.walkFrames, scene.walkDurations, scene.sceneWidth, scene.sceneHeight);
    SortSlotsByY(scene);

    // The highest character walks through the middle of the scene instead;
    // its erase box stays where it was placed.
    scene.slots[0].y = (scene.sceneHeight - kSpriteHeight) / 2;

    // They enter one after another, ten ticks apart, in depth order.
    for (int j = 0; j < kSlotCount; ++j) scene.slots[j].startDelay = 10 * j;

    scene.groundMark = DibLoadResource(kGroundMarkBitmap);
    PreparePictures(scene);
}

void PreparePictures(SaverScene& scene) {
    PrepareTable(scene.walkFramesMirrored, scene.walkFramesOpaque, scene.walkFrames);
    PrepareTable(scene.tripFramesMirrored, scene.tripFramesOpaque, scene.tripFrames);
    PrepareTable(scene.spellFramesMirrored, scene.spellFramesOpaque, scene.spellFrames);
    scene.groundMarkMirrored = MirroredCopyOf(scene.groundMark);
    DibOpaqueBounds(scene.groundMark, &scene.groundMarkOpaque);
}

// An exchange sort on y. It is not stable: an exchange can carry a slot past
// another with the same y, and the characters' depth order depends on that.
void SortSlotsByY(SaverScene& scene) {
    CharacterSlot* slots = scene.slots;
    for (int i = 0; i < kSlotCount - 1; ++i) {
        for (int j = i + 1; j < kSlotCount; ++j) {
            if (slots[i].y > slots[j].y) std::swap(slots[i], slots[j]);
        }
    }
}
