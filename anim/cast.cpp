// The cast: loading the three sequences, placing the nine characters at
// random just outside the scene and ordering them by height.
#include <utility>

#include "anim/entry_position.h"
#include "anim/random.h"
#include "anim/sequences.h"
#include "saver/saver_wnd.h"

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

}  // namespace

void CSaverWnd::SetUpCast() {
    for (DibImage*& frame : spellFrames) frame = nullptr;
    for (DibImage*& frame : tripFrames) frame = nullptr;
    for (DibImage*& frame : walkFrames) frame = nullptr;

    LoadSequence(spellFrames, spellDurations, kSpellBitmaps, kSpellDurationBytes, kSpellFrameCount);
    LoadSequence(tripFrames, tripDurations, kTripBitmaps, kTripDurationBytes, kTripFrameCount);
    LoadSequence(walkFrames, walkDurations, kWalkBitmaps, kWalkDurationBytes, kWalkFrameCount);

    for (CharacterSlot& slot : slots) PlaceSlot(slot, walkFrames, walkDurations, sceneWidth, sceneHeight);
    SortSlotsByY();

    // The highest character walks through the middle of the scene instead;
    // its erase box stays where it was placed.
    slots[0].y = (sceneHeight - kSpriteHeight) / 2;

    // They enter one after another, ten ticks apart, in depth order.
    for (int j = 0; j < kSlotCount; ++j) slots[j].startDelay = 10 * j;

    groundMark = DibLoadResource(kGroundMarkBitmap);
}

// An exchange sort on y. It is not stable: an exchange can carry a slot past
// another with the same y, and the characters' depth order depends on that.
void CSaverWnd::SortSlotsByY() {
    for (int i = 0; i < kSlotCount - 1; ++i) {
        for (int j = i + 1; j < kSlotCount; ++j) {
            if (slots[i].y > slots[j].y) std::swap(slots[i], slots[j]);
        }
    }
}
