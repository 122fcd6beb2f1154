/*
 * Computes one tick the direct way: it erases all nine boxes from the clean background, then
 * draws, steps and, where needed, respawns the active slots in index order, and sorts at the end
 * if one respawned. Later slots cover earlier ones, which is why the order by y matters. The
 * scratch images live for one call; what passes from tick to tick lies in the scene, including
 * marks added to its clean background.
 */
#include "reference_tick.h"

#include <algorithm>
#include <iterator>

#include "anim/cast.h"
#include "anim/respawn.h"
#include "anim/sequence_choice.h"
#include "anim/sequences.h"
#include "anim/sprite_clip.h"

namespace animtest {
namespace {

constexpr int32_t kWalkCounterCap = 240;
constexpr int32_t kTripSlowdown[] = {4, 3, 2, 0};
constexpr uint32_t kFirstSlowTripFrame = 2;

}  // namespace

void ReferenceAdvanceScene(SaverScene& scene, ChangedBoxes& changed) {
    const int32_t W = scene.sceneWidth;
    const int32_t H = scene.sceneHeight;
    DibImage* frameScratch = DibCreate(kSpriteWidth, kSpriteHeight, 0);
    DibImage* markScratch = DibCreate(kSpriteWidth, kMarkHeight, 0);
    changed.count = 0;

    // All boxes are erased before anything is drawn; erasing slot by slot would wipe parts of
    // neighbours already drawn.
    for (const CharacterSlot& slot : scene.slots) {
        RECT eraseRect = EraseRectOf(slot, H);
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

        const int32_t boxLeft = ClampedBoxLeft(slot.x, W);
        // Recorded before the step below changes x, so the next tick erases where this one drew.
        slot.eraseX = boxLeft;
        slot.eraseY = slot.y;
        const RECT repaintBox = RepaintBoxOf(boxLeft, slot.y);

        DibCopy(markScratch, scene.groundMark, 0, 0, kKeyOff);
        DibCopy(frameScratch, slot.frames[slot.frameIndex], 0, 0, kKeyOff);
        // Stored pictures face left. Copies are mirrored because the slots share the frames.
        if (!slot.movingLeft) {
            DibMirror(frameScratch);
            DibMirror(markScratch);
        }

        const ClippedSpan columns = ClipSpan(slot.x, kSpriteWidth, W);
        if (slot.frames == scene.spellFrames && slot.frameIndex == kMarkFrameIndex) {
            const ClippedSpan markRows = ClipSpan(slot.y + kMarkOffset, kMarkHeight, H);
            RECT markRect = SourceRectOf(columns, markRows);
            DibBlit(scene.sceneImage, markScratch, columns.destination, markRows.destination, &markRect, kKeyOn);
            markRect = SourceRectOf(columns, markRows);
            // Drawn into the background as well, so later erasures leave the mark in place.
            DibBlit(scene.cleanBackground, markScratch, columns.destination, markRows.destination, &markRect, kKeyOn);
        } else if (slot.frames == scene.tripFrames && slot.frameIndex >= kFirstSlowTripFrame &&
                   slot.frameIndex < kFirstSlowTripFrame + std::size(kTripSlowdown)) {
            // Trip frames 2 to 5 get speeds 4, 3, 2 and 0, so the step from frame 2 to 3 covers 4
            // pixels.
            slot.speed = kTripSlowdown[slot.frameIndex - kFirstSlowTripFrame];
        }

        const ClippedSpan rows = ClipSpan(slot.y, kSpriteHeight, H);
        RECT spriteRect = SourceRectOf(columns, rows);
        DibBlit(scene.sceneImage, frameScratch, columns.destination, rows.destination, &spriteRect, kKeyOn);
        changed.boxes[changed.count++] = repaintBox;

        slot.countdown = uint8_t(slot.countdown - 1);
        if (slot.countdown == 0) {
            ++slot.frameIndex;
            if (slot.frameIndex < slot.frameCount) {
                // The end of the last frame skips this, as frameCount lies one past the last
                // duration.
                slot.countdown = uint8_t(2 * slot.durations[slot.frameIndex]);
                slot.x += slot.movingLeft ? -slot.speed : slot.speed;
            }
        }
        if (slot.frames == scene.walkFrames) {
            if (slot.walkSinceSpell < kWalkCounterCap) ++slot.walkSinceSpell;
            if (slot.walkSinceTrip < kWalkCounterCap) ++slot.walkSinceTrip;
        }

        const bool sequenceDone = slot.frameIndex == slot.frameCount;
        // Strict comparisons keep a slot that starts at -170 or at W from respawning at once.
        if ((sequenceDone && slot.frames == scene.tripFrames) || slot.x < -kSpriteWidth || slot.x > W) {
            RespawnAtEdge(scene, slot);
            anyRespawned = true;
            continue;
        }
        if (sequenceDone) ChooseWhatFollows(scene, slot);
    }

    // Sorting inside the loop would move slots under the index, so some could run twice or not at
    // all.
    if (anyRespawned) SortSlotsByY(scene);

    DibDestroy(frameScratch);
    DibDestroy(markScratch);
}

}  // namespace animtest
