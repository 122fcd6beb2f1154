// The animation tick's work on the scene: advance every active character,
// let them choose what to do next and bring back those that left; then
// redraw the scene where its pictures changed.
#include "anim/animation_tick.h"

#include <algorithm>
#include <iterator>

#include "anim/cast.h"
#include "anim/changed_area.h"
#include "anim/respawn.h"
#include "anim/sequence_choice.h"
#include "anim/sequences.h"
#include "anim/sprite_clip.h"

namespace {

bool unchangedPicturesSkipped = true;

// Walking counters stop here; the gates only ask for 60 and 120.
constexpr int32_t kWalkCounterCap = 240;

// Speed while the trip shows frames 2 to 5: she slides to a stop.
constexpr int32_t kTripSlowdown[] = {4, 3, 2, 0};
constexpr uint32_t kFirstSlowTripFrame = 2;

// The stored character count may be anything; there are only nine slots.
int ActiveSlotCount(int characterCount) { return std::clamp(characterCount, 0, kSlotCount); }

// Pictures face left as stored; a character walking right gets the mirrored copy.
DibImage* FramePicture(const SaverScene& scene, const CharacterSlot& slot) {
    if (slot.movingLeft) return slot.frames[slot.frameIndex];
    if (slot.frames == scene.walkFrames) return scene.walkFramesMirrored[slot.frameIndex];
    if (slot.frames == scene.tripFrames) return scene.tripFramesMirrored[slot.frameIndex];
    if (slot.frames == scene.spellFrames) return scene.spellFramesMirrored[slot.frameIndex];
    return nullptr;
}

DibImage* MarkPicture(const SaverScene& scene, const CharacterSlot& slot) {
    return slot.movingLeft ? scene.groundMark : scene.groundMarkMirrored;
}

// Where the picture drawn for her has pixels, facing her way.
RECT FacingBounds(const RECT& stored, const CharacterSlot& slot) {
    if (slot.movingLeft) return stored;
    return RECT{kSpriteWidth - stored.right, stored.top, kSpriteWidth - stored.left, stored.bottom};
}

RECT FrameBounds(const SaverScene& scene, const CharacterSlot& slot) {
    if (slot.frames == scene.walkFrames) return FacingBounds(scene.walkFramesOpaque[slot.frameIndex], slot);
    if (slot.frames == scene.tripFrames) return FacingBounds(scene.tripFramesOpaque[slot.frameIndex], slot);
    if (slot.frames == scene.spellFrames) return FacingBounds(scene.spellFramesOpaque[slot.frameIndex], slot);
    return RECT{0, 0, 0, 0};
}

// This tick's erase boxes, repaint boxes and pictures, gathered by the slot pass.
struct TickPlan {
    RECT erased[kSlotCount];  // every slot's box drawn last, active or not
    RECT repainted[kSlotCount];
    int repaintedCount = 0;
    TickPictures pictures;
};

// A keyed draw changes nothing outside the picture's opaque bounds, so the
// clipped source is cut to them and its destination moved along.
void AddPicture(TickPictures& pictures, DibImage* picture, const RECT& opaque, const ClippedSpan& columns,
                const ClippedSpan& rows, bool stamp) {
    const RECT source = SourceRectOf(columns, rows);
    RECT kept{std::max(source.left, opaque.left), std::max(source.top, opaque.top),
              std::min(source.right, opaque.right), std::min(source.bottom, opaque.bottom)};
    PictureDraw draw{picture, columns.destination, rows.destination, RECT{0, 0, 0, 0}, stamp};
    if (kept.right > kept.left && kept.bottom > kept.top) {
        draw.x += kept.left - source.left;
        draw.y += kept.top - source.top;
        draw.source = kept;
    }
    pictures.draws[pictures.count++] = draw;
}

// One active slot's turn: its pictures for this tick, then its advance.
void AdvanceSlot(SaverScene& scene, CharacterSlot& slot, TickPlan& plan, bool& anyRespawned) {
    const int32_t W = scene.sceneWidth;
    const int32_t H = scene.sceneHeight;
    if (slot.startDelay != 0) {
        --slot.startDelay;
        return;
    }

    const int32_t boxLeft = ClampedBoxLeft(slot.x, W);
    slot.eraseX = boxLeft;
    slot.eraseY = slot.y;
    plan.repainted[plan.repaintedCount++] = RepaintBoxOf(boxLeft, slot.y);

    const ClippedSpan columns = ClipSpan(slot.x, kSpriteWidth, W);
    if (slot.frames == scene.spellFrames && slot.frameIndex == kMarkFrameIndex) {
        // Stamped into the clean background too, so it stays for good.
        const ClippedSpan markRows = ClipSpan(slot.y + kMarkOffset, kMarkHeight, H);
        AddPicture(plan.pictures, MarkPicture(scene, slot), FacingBounds(scene.groundMarkOpaque, slot), columns,
                   markRows, true);
    } else if (slot.frames == scene.tripFrames && slot.frameIndex >= kFirstSlowTripFrame &&
               slot.frameIndex < kFirstSlowTripFrame + std::size(kTripSlowdown)) {
        slot.speed = kTripSlowdown[slot.frameIndex - kFirstSlowTripFrame];
    }
    AddPicture(plan.pictures, FramePicture(scene, slot), FrameBounds(scene, slot), columns,
               ClipSpan(slot.y, kSpriteHeight, H), false);

    // The countdown is 8 bits wide, like the duration bytes it is loaded from.
    slot.countdown = uint8_t(slot.countdown - 1);
    if (slot.countdown == 0) {
        ++slot.frameIndex;
        if (slot.frameIndex < slot.frameCount) {
            slot.countdown = uint8_t(2 * slot.durations[slot.frameIndex]);
            slot.x += slot.movingLeft ? -slot.speed : slot.speed;
        }
    }

    if (slot.frames == scene.walkFrames) {
        if (slot.walkSinceSpell < kWalkCounterCap) ++slot.walkSinceSpell;
        if (slot.walkSinceTrip < kWalkCounterCap) ++slot.walkSinceTrip;
    }

    const bool sequenceDone = slot.frameIndex == slot.frameCount;
    // The limits are strict: a box just outside an edge is still in play.
    if ((sequenceDone && slot.frames == scene.tripFrames) || slot.x < -kSpriteWidth || slot.x > W) {
        RespawnAtEdge(scene, slot);
        anyRespawned = true;
        return;
    }
    if (sequenceDone) ChooseWhatFollows(scene, slot);
}

void Draw(DibImage* destination, const PictureDraw& draw) {
    RECT source = draw.source;
    DibBlit(destination, draw.picture, draw.x, draw.y, &source, kKeyOn);
}

void Erase(SaverScene& scene, const RECT& box) {
    RECT source = box;
    DibBlit(scene.sceneImage, scene.cleanBackground, box.left, box.top, &source, kKeyOff);
}

// The part of a draw that falls inside `area`.
void DrawInside(SaverScene& scene, const PictureDraw& draw, const RECT& area) {
    const RECT whole = DestinationOf(draw, scene.sceneWidth, scene.sceneHeight);
    RECT part;
    if (!IntersectRect(&part, &whole, &area)) return;
    RECT source{draw.source.left + (part.left - draw.x), draw.source.top + (part.top - draw.y),
                draw.source.left + (part.right - draw.x), draw.source.top + (part.bottom - draw.y)};
    DibBlit(scene.sceneImage, draw.picture, part.left, part.top, &source, kKeyOn);
}

// Each 8-bit transfer gives the scene its source's colour table, so after
// the whole erase and redraw the scene carries the table of the last frame
// drawn, or the clean background's when no character drew.
DibImage* LastColorTableSource(const SaverScene& scene, const TickPictures& pictures) {
    for (int i = pictures.count - 1; i >= 0; --i) {
        if (!pictures.draws[i].stamp) return pictures.draws[i].picture;
    }
    return scene.cleanBackground;
}

bool ColorTableWouldChange(const SaverScene& scene, DibImage* tableSource) {
    if (!scene.scene8Bit || !tableSource) return false;
    return !DibSameColorTable(scene.sceneImage, tableSource);
}

// Every slot's last box erased, every picture drawn, every box reported.
void RedrawEverything(SaverScene& scene, const TickPlan& plan, ChangedBoxes& changed) {
    for (const RECT& box : plan.erased) {
        Erase(scene, box);
        changed.boxes[changed.count++] = box;
    }
    for (int i = 0; i < plan.pictures.count; ++i) {
        const PictureDraw& draw = plan.pictures.draws[i];
        Draw(scene.sceneImage, draw);
        if (draw.stamp) Draw(scene.cleanBackground, draw);
    }
    for (int i = 0; i < plan.repaintedCount; ++i) changed.boxes[changed.count++] = plan.repainted[i];
}

// Only where this tick's pictures differ from the last tick's: erased from
// the clean background as it was before this tick's stamps, every picture
// that reaches there drawn again in order, then the stamps made for good.
void RedrawChangedArea(SaverScene& scene, const TickPlan& plan, DibImage* tableSource, ChangedBoxes& changed) {
    SceneArea area;
    FindChangedArea(scene.lastPictures, plan.pictures, scene.sceneWidth, scene.sceneHeight, area);
    if (area.count == 0) return;
    for (int a = 0; a < area.count; ++a) {
        const RECT& box = area.rects[a];
        Erase(scene, box);
        for (int i = 0; i < plan.pictures.count; ++i) DrawInside(scene, plan.pictures.draws[i], box);
        changed.boxes[changed.count++] = box;
    }
    for (int i = 0; i < plan.pictures.count; ++i) {
        if (plan.pictures.draws[i].stamp) Draw(scene.cleanBackground, plan.pictures.draws[i]);
    }
    if (scene.scene8Bit) DibCopyColorTable(scene.sceneImage, tableSource);
}

}  // namespace

void SetUnchangedPicturesSkipped(bool skipped) { unchangedPicturesSkipped = skipped; }

void AdvanceScene(SaverScene& scene, ChangedBoxes& changed) {
    changed.count = 0;
    changed.everyBoxRedrawn = false;
    TickPlan plan;
    for (int i = 0; i < kSlotCount; ++i) plan.erased[i] = EraseRectOf(scene.slots[i], scene.sceneHeight);

    bool anyRespawned = false;
    const int activeCount = ActiveSlotCount(scene.characterCount);
    for (int index = 0; index < activeCount; ++index) AdvanceSlot(scene, scene.slots[index], plan, anyRespawned);
    // Respawned characters took new heights; restore the depth order.
    if (anyRespawned) SortSlotsByY(scene);

    DibImage* tableSource = LastColorTableSource(scene, plan.pictures);
    if (unchangedPicturesSkipped && scene.lastPicturesKnown && !ColorTableWouldChange(scene, tableSource)) {
        RedrawChangedArea(scene, plan, tableSource, changed);
    } else {
        RedrawEverything(scene, plan, changed);
        changed.everyBoxRedrawn = true;
    }
    scene.lastPictures = plan.pictures;
    scene.lastPicturesKnown = true;
}
