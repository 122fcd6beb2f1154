// The cast: loading the three sequences, placing the nine characters at
// random just outside the scene, ordering them by height, and their choices
// and respawns while the animation runs.
#include "anim/cast.h"

#include <utility>

#include "anim/random.h"

const WORD kWalkBitmaps[kWalkFrameCount] = {143, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 132};
const uint8_t kWalkDurationBytes[kWalkFrameCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

const WORD kTripBitmaps[kTripFrameCount] = {121, 131, 123, 124, 125, 126, 127, 128, 129, 130, 122};
const uint8_t kTripDurationBytes[kTripFrameCount] = {1, 1, 3, 5, 10, 1, 20, 1, 1, 1, 20};

const WORD kSpellBitmaps[kSpellFrameCount] = {106, 107, 108, 109, 110, 111, 112, 113,
                                              114, 115, 116, 117, 118, 119, 120};
const uint8_t kSpellDurationBytes[kSpellFrameCount] = {8, 2, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

namespace {

// Rows of the sprite box that may lie above the scene at entry.
constexpr int32_t kEntryRise = 188;

void LoadSequence(AnimationSequence& sequence, const WORD* bitmaps, const uint8_t* durationBytes,
                  uint32_t frameCount, int32_t speed) {
    sequence = AnimationSequence{};
    for (uint32_t i = 0; i < frameCount; ++i) {
        sequence.frames[i] = DibLoadResource(bitmaps[i]);
        sequence.durations[i] = durationBytes[i];
    }
    sequence.frameCount = frameCount;
    sequence.speed = speed;
}

// Top edge for a character from a raw draw: anywhere from 188 rows above the
// scene down to 189 rows above its bottom, on a multiple of 4.
int32_t EntryTop(int32_t draw, int32_t sceneHeight) {
    // A scene with no rows leaves nothing to choose from; avoid the division.
    const int32_t row = sceneHeight > 0 ? draw % sceneHeight : 0;
    // Clearing the two low bits of the two's-complement value rounds down,
    // negative values included (-1 becomes -4).
    return int32_t(uint32_t(row - kEntryRise) & ~3u);
}

// Left edge of a character about to walk in: outside the right edge when it
// walks left, outside the left edge otherwise.
int32_t EntryLeft(int32_t movingLeft, int32_t sceneWidth) { return movingLeft ? sceneWidth : -kSpriteWidth; }

// Four draws per slot, in this order: two for the direction, one for the
// height, one for the starting frame.
void PlaceSlot(CharacterSlot& slot, const AnimationSequence& walk, int32_t sceneWidth, int32_t sceneHeight) {
    UseSequence(slot, walk);

    const int32_t directionDraw1 = NextRandom();
    const int32_t directionDraw2 = NextRandom();
    slot.movingLeft = (directionDraw1 % 2 == directionDraw2 % 2) ? 1 : 0;

    slot.y = EntryTop(NextRandom(), sceneHeight);
    slot.x = EntryLeft(slot.movingLeft, sceneWidth);
    slot.eraseX = slot.x >= 0 ? sceneWidth - kSpriteWidth : 0;
    slot.eraseY = slot.y;

    slot.frameIndex = uint32_t(NextRandom() % kWalkFrameCount);
    slot.countdown = uint8_t(2 * walk.durations[slot.frameIndex]);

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

// At scale 1 the pictures are drawn as they are; none is made.
DibImage* ScaledCopyOf(DibImage* picture, int32_t scale) {
    return picture && scale > 1 ? DibScaledCopy(picture, scale) : nullptr;
}

void PrepareSequence(AnimationSequence& sequence, int32_t scale) {
    for (uint32_t i = 0; i < sequence.frameCount; ++i) {
        sequence.mirroredFrames[i] = MirroredCopyOf(sequence.frames[i]);
        DibOpaqueBounds(sequence.frames[i], &sequence.opaque[i]);
        sequence.scaledFrames[i] = ScaledCopyOf(sequence.frames[i], scale);
        sequence.scaledMirroredFrames[i] = ScaledCopyOf(sequence.mirroredFrames[i], scale);
    }
}

void ReleaseSequence(AnimationSequence& sequence) {
    for (DibImage*& frame : sequence.frames) DibDestroy(frame);
    for (DibImage*& frame : sequence.mirroredFrames) DibDestroy(frame);
    for (DibImage*& frame : sequence.scaledFrames) DibDestroy(frame);
    for (DibImage*& frame : sequence.scaledMirroredFrames) DibDestroy(frame);
}

bool MayBeginSpellOrTrip(const CharacterSlot& slot) {
    return slot.walkSinceSpell >= kWalkBeforeSpell && slot.walkSinceTrip >= kWalkBeforeTrip;
}

// The walking counter of the sequence begun is reset; a slot begins every
// sequence at its first frame.
void BeginSequence(CharacterSlot& slot, const AnimationSequence& sequence, int32_t& walkSinceBegun) {
    walkSinceBegun = 0;
    UseSequence(slot, sequence);
    slot.frameIndex = 0;
    slot.countdown = uint8_t(2 * sequence.durations[0]);
}

}  // namespace

void SetUpCast(SaverScene& scene) {
    LoadSequence(scene.spellSequence, kSpellBitmaps, kSpellDurationBytes, kSpellFrameCount, 0);
    // The fall carries her on at walking speed; the trip frames slow her down.
    LoadSequence(scene.tripSequence, kTripBitmaps, kTripDurationBytes, kTripFrameCount, kWalkingSpeed);
    LoadSequence(scene.walkSequence, kWalkBitmaps, kWalkDurationBytes, kWalkFrameCount, kWalkingSpeed);

    for (CharacterSlot& slot : scene.slots) PlaceSlot(slot, scene.walkSequence, CastWidth(scene), CastHeight(scene));
    SortSlotsByY(scene);

    // The highest character walks through the middle of the scene instead;
    // its erase box stays where it was placed.
    scene.slots[0].y = (CastHeight(scene) - kSpriteHeight) / 2;

    // They enter one after another, ten ticks apart, in depth order.
    for (int j = 0; j < kSlotCount; ++j) scene.slots[j].startDelay = 10 * j;

    scene.groundMark = DibLoadResource(kGroundMarkBitmap);
    PreparePictures(scene);
}

void PreparePictures(SaverScene& scene) {
    const int32_t scale = ScaleOf(scene);
    PrepareSequence(scene.walkSequence, scale);
    PrepareSequence(scene.tripSequence, scale);
    PrepareSequence(scene.spellSequence, scale);
    scene.groundMarkMirrored = MirroredCopyOf(scene.groundMark);
    DibOpaqueBounds(scene.groundMark, &scene.groundMarkOpaque);
    scene.groundMarkScaled = ScaledCopyOf(scene.groundMark, scale);
    scene.groundMarkMirroredScaled = ScaledCopyOf(scene.groundMarkMirrored, scale);
}

void ReleaseCast(SaverScene& scene) {
    ReleaseSequence(scene.spellSequence);
    ReleaseSequence(scene.tripSequence);
    ReleaseSequence(scene.walkSequence);
    DibDestroy(scene.groundMark);
    DibDestroy(scene.groundMarkMirrored);
    DibDestroy(scene.groundMarkScaled);
    DibDestroy(scene.groundMarkMirroredScaled);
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

void UseSequence(CharacterSlot& slot, const AnimationSequence& sequence) {
    slot.sequence = &sequence;
    slot.speed = sequence.speed;
}

void ChooseWhatFollows(SaverScene& scene, CharacterSlot& slot) {
    slot.frameIndex = 0;

    const bool spellDrawn = NextRandom() % 3 == 0;
    if (spellDrawn && MayBeginSpellOrTrip(slot)) {
        BeginSequence(slot, scene.spellSequence, slot.walkSinceSpell);
        return;
    }

    const bool tripDrawn = NextRandom() % 14 == 0;
    if (tripDrawn && MayBeginSpellOrTrip(slot)) {
        BeginSequence(slot, scene.tripSequence, slot.walkSinceTrip);
        return;
    }

    // Walk on; after a spell that means going back to the walking frames.
    if (slot.sequence != &scene.walkSequence) UseSequence(slot, scene.walkSequence);
    slot.countdown = uint8_t(2 * scene.walkSequence.durations[0]);
}

void RespawnAtEdge(SaverScene& scene, CharacterSlot& slot) {
    UseSequence(slot, scene.walkSequence);
    slot.movingLeft = NextRandom() % 2 == 0 ? 1 : 0;
    slot.y = EntryTop(NextRandom(), CastHeight(scene));
    slot.x = EntryLeft(slot.movingLeft, CastWidth(scene));
    slot.frameIndex = uint32_t(NextRandom() % kWalkFrameCount);
    slot.countdown = uint8_t(2 * scene.walkSequence.durations[slot.frameIndex]);
}
