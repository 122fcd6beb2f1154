// The plain tick, written out from the rules alone: it shares no code with
// the program's tick or cast beyond the image library and the generator, so
// a fault in either shows as a difference.
#include "reference_tick.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "anim/random.h"

namespace animtest {
namespace {

// Advances a scene by one tick: every slot's old box is restored from the clean background, then
// the active slots are drawn in order, counted down, moved and, at a sequence's end, given a new
// one. All erasing comes before any drawing, or a later slot's erase would wipe out a sprite just
// drawn. The slots are sorted after the loop, since their order is also the drawing order. The
// number and order of NextRandom calls belong to the result, because every later choice depends on
// them.
constexpr int32_t kWalkCounterCap = 240;
// Speeds while trip frames 2 to 5 show; frames 0 and 1 keep 8, and any frame after 5 keeps the 0.
constexpr int32_t kTripSlowdown[] = {4, 3, 2, 0};
constexpr uint32_t kFirstSlowTripFrame = 2;
constexpr int32_t kSpeed = 8;

// Source pixels [start, end) of a picture `length` long at `position`, and where they land.
struct Span {
    int32_t start, end, destination;
};

// With a length of 170 and a scene of 640, position -30 gives {30, 170, 0} and 600 gives {0, 40,
// 600}. Only one end is cut, so the scene must be at least as long as the picture.
Span Clip(int32_t position, int32_t length, int32_t sceneLength) {
    if (position < 0) return Span{-position, length, 0};
    if (position > sceneLength - length) return Span{0, sceneLength - position, position};
    return Span{0, length, position};
}

void UseWalk(SaverScene& scene, CharacterSlot& slot) {
    slot.sequence = &scene.walkSequence;
    slot.speed = kSpeed;
}

// Draws three numbers in fixed order: direction, row, frame. The row's number is drawn even when
// the scene has no height. The walk counters carry on from the character's last crossing.
void Respawn(SaverScene& scene, CharacterSlot& slot) {
    UseWalk(scene, slot);
    slot.movingLeft = NextRandom() % 2 == 0 ? 1 : 0;
    const int32_t heightDraw = NextRandom();
    const int32_t row = scene.sceneHeight > 0 ? heightDraw % scene.sceneHeight : 0;
    // Clearing the two low bits rounds down to a multiple of 4, below zero too: row 41 gives -147,
    // then -148.
    slot.y = int32_t(uint32_t(row - 188) & ~3u);
    slot.x = slot.movingLeft ? scene.sceneWidth : -kSpriteWidth;
    slot.frameIndex = uint32_t(NextRandom() % 12);
    slot.countdown = uint8_t(2 * scene.walkSequence.durations[slot.frameIndex]);
}

void ChooseNext(SaverScene& scene, CharacterSlot& slot) {
    slot.frameIndex = 0;
    const bool gatesOpen = slot.walkSinceSpell >= 60 && slot.walkSinceTrip >= 120;
    // The draw stands before the gate test so that it happens even with closed gates; the other
    // way round, && would skip it and shift all later numbers.
    if (NextRandom() % 3 == 0 && gatesOpen) {
        slot.walkSinceSpell = 0;
        slot.sequence = &scene.spellSequence;
        slot.speed = 0;
        slot.countdown = uint8_t(2 * scene.spellSequence.durations[0]);
        return;
    }
    if (NextRandom() % 14 == 0 && gatesOpen) {
        slot.walkSinceTrip = 0;
        slot.sequence = &scene.tripSequence;
        slot.speed = kSpeed;
        slot.countdown = uint8_t(2 * scene.tripSequence.durations[0]);
        return;
    }
    // After a spell the speed is 0, so the walk's speed must come back with its table.
    if (slot.sequence != &scene.walkSequence) UseWalk(scene, slot);
    slot.countdown = uint8_t(2 * scene.walkSequence.durations[0]);
}

// Not a stable sort: with y values 2, 2, 1 the first swap puts the first 2 behind the second.
// Another algorithm could order equal rows, and so the drawing, differently.
void SortByY(SaverScene& scene) {
    for (int i = 0; i < kSlotCount - 1; ++i) {
        for (int j = i + 1; j < kSlotCount; ++j) {
            if (scene.slots[i].y > scene.slots[j].y) std::swap(scene.slots[i], scene.slots[j]);
        }
    }
}

}  // namespace

void ReferenceAdvanceScene(SaverScene& scene, ChangedBoxes& changed) {
    const int32_t W = scene.sceneWidth;
    const int32_t H = scene.sceneHeight;
    DibImage* frameScratch = DibCreate(kSpriteWidth, kSpriteHeight, 0);
    DibImage* markScratch = DibCreate(kSpriteWidth, kMarkHeight, 0);
    changed.count = 0;

    // Inactive slots are erased too, because the last sort may have moved a character just drawn
    // beyond the active ones.
    for (const CharacterSlot& slot : scene.slots) {
        RECT eraseRect{slot.eraseX, std::max(slot.eraseY, 0), slot.eraseX + kSpriteWidth,
                       slot.eraseY < 0 ? slot.eraseY + kSpriteHeight
                                       : std::min(slot.eraseY + kSpriteHeight, H)};
        DibBlit(scene.sceneImage, scene.cleanBackground, eraseRect.left, eraseRect.top, &eraseRect, kKeyOff);
        changed.boxes[changed.count++] = eraseRect;
    }

    bool anyRespawned = false;
    const int activeCount = std::clamp(scene.characterCount, 0, kSlotCount);
    for (int index = 0; index < activeCount; ++index) {
        CharacterSlot& slot = scene.slots[index];
        if (slot.startDelay != 0) {
            --slot.startDelay;
            continue;
        }

        // The box stays a full sprite wide inside the scene: in a width of 640, x = 600 gives 470.
        const int32_t boxLeft = slot.x < 0 ? 0 : std::min(slot.x, W - kSpriteWidth);
        slot.eraseX = boxLeft;
        slot.eraseY = slot.y;
        const RECT repaintBox{boxLeft, std::max(slot.y, 0), boxLeft + kSpriteWidth, slot.y + kSpriteHeight};

        // DibMirror works in place, so it gets copies; the sequence's frames are shared by all
        // slots.
        DibCopy(markScratch, scene.groundMark, 0, 0, kKeyOff);
        DibCopy(frameScratch, slot.sequence->frames[slot.frameIndex], 0, 0, kKeyOff);
        if (!slot.movingLeft) {
            DibMirror(frameScratch);
            DibMirror(markScratch);
        }

        const Span columns = Clip(slot.x, kSpriteWidth, W);
        if (slot.sequence == &scene.spellSequence && slot.frameIndex == 5) {
            const Span markRows = Clip(slot.y + kMarkOffset, kMarkHeight, H);
            RECT markRect{columns.start, markRows.start, columns.end, markRows.end};
            DibBlit(scene.sceneImage, markScratch, columns.destination, markRows.destination, &markRect, kKeyOn);
            markRect = RECT{columns.start, markRows.start, columns.end, markRows.end};
            // Stamped into the clean background as well, the mark survives later erases.
            DibBlit(scene.cleanBackground, markScratch, columns.destination, markRows.destination, &markRect, kKeyOn);
        } else if (slot.sequence == &scene.tripSequence && slot.frameIndex >= kFirstSlowTripFrame &&
                   slot.frameIndex < kFirstSlowTripFrame + std::size(kTripSlowdown)) {
            slot.speed = kTripSlowdown[slot.frameIndex - kFirstSlowTripFrame];
        }

        const Span rows = Clip(slot.y, kSpriteHeight, H);
        RECT spriteRect{columns.start, rows.start, columns.end, rows.end};
        DibBlit(scene.sceneImage, frameScratch, columns.destination, rows.destination, &spriteRect, kKeyOn);
        changed.boxes[changed.count++] = repaintBox;

        slot.countdown = uint8_t(slot.countdown - 1);
        if (slot.countdown == 0) {
            // On the last frame the index reaches frameCount, x stays put, and the index must be
            // reset below before the next tick reads a frame.
            ++slot.frameIndex;
            if (slot.frameIndex < slot.sequence->frameCount) {
                slot.countdown = uint8_t(2 * slot.sequence->durations[slot.frameIndex]);
                slot.x += slot.movingLeft ? -slot.speed : slot.speed;
            }
        }
        if (slot.sequence == &scene.walkSequence) {
            if (slot.walkSinceSpell < kWalkCounterCap) ++slot.walkSinceSpell;
            if (slot.walkSinceTrip < kWalkCounterCap) ++slot.walkSinceTrip;
        }

        const bool sequenceDone = slot.frameIndex == slot.sequence->frameCount;
        if ((sequenceDone && slot.sequence == &scene.tripSequence) || slot.x < -kSpriteWidth || slot.x > W) {
            Respawn(scene, slot);
            anyRespawned = true;
            // `sequenceDone` may still be true from before the respawn; going on would let
            // ChooseNext overwrite the new walk.
            continue;
        }
        if (sequenceDone) ChooseNext(scene, slot);
    }

    if (anyRespawned) SortByY(scene);

    DibDestroy(frameScratch);
    DibDestroy(markScratch);
}

}  // namespace animtest
