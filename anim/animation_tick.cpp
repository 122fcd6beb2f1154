// The animation tick's work on the scene: advance every active character,
// let them choose what to do next and bring back those that left; then
// redraw the scene where its pictures changed. In the order a tick reads:
// the clipping of a character's box to the scene, the slot's turn, the
// changed area, the redraw, and the tick itself.
#include "anim/animation_tick.h"

#include <algorithm>
#include <iterator>

#include "anim/cast.h"

namespace {

bool unchangedPicturesSkipped = true;

// Walking counters stop here; the gates only ask for 60 and 120.
constexpr int32_t kWalkCounterCap = 240;

// Speed while the trip shows frames 2 to 5: she slides to a stop.
constexpr int32_t kTripSlowdown[] = {4, 3, 2, 0};
constexpr uint32_t kFirstSlowTripFrame = 2;

// The stored character count may be anything; there are only nine slots.
int ActiveSlotCount(int characterCount) { return std::clamp(characterCount, 0, kSlotCount); }

// The visible part of a picture along one axis: source pixels from start up
// to (not including) end, landing at destination. A picture wholly outside
// the scene gives end <= start, which transfers nothing.
struct ClippedSpan {
    int32_t sourceStart;
    int32_t sourceEnd;
    int32_t destination;
};

// A picture `length` long placed at `position` on an axis `sceneLength` long.
ClippedSpan ClipSpan(int32_t position, int32_t length, int32_t sceneLength) {
    ClippedSpan span{0, length, position};
    if (position < 0) {
        span.sourceStart = -position;
        span.destination = 0;
    } else if (position > sceneLength - length) {
        span.sourceEnd = sceneLength - position;
    }
    return span;
}

// The source rectangle of a transfer clipped along both axes.
RECT SourceRectOf(const ClippedSpan& columns, const ClippedSpan& rows) {
    return RECT{columns.sourceStart, rows.sourceStart, columns.sourceEnd, rows.sourceEnd};
}

// The sprite box's left edge held inside the scene, 0 to sceneWidth - 170.
int32_t ClampedBoxLeft(int32_t x, int32_t sceneWidth) {
    if (x < 0) return 0;
    if (x > sceneWidth - kSpriteWidth) return sceneWidth - kSpriteWidth;
    return x;
}

// The box a slot drew last tick, cut to the scene's top and bottom.
RECT EraseRectOf(const CharacterSlot& slot, int32_t sceneHeight) {
    RECT rect{slot.eraseX, slot.eraseY, slot.eraseX + kSpriteWidth, slot.eraseY + kSpriteHeight};
    if (slot.eraseY < 0) {
        rect.top = 0;
    } else if (rect.bottom > sceneHeight) {
        rect.bottom = sceneHeight;
    }
    return rect;
}

// The box to repaint for a sprite drawn at height y with clamped left edge.
RECT RepaintBoxOf(int32_t boxLeft, int32_t y) {
    return RECT{boxLeft, y < 0 ? 0 : y, boxLeft + kSpriteWidth, y + kSpriteHeight};
}

// Pictures face left as stored; a character walking right gets the mirrored
// copy. At a scale above 1 the enlarged copies are drawn.
DibImage* FramePicture(const SaverScene& scene, const CharacterSlot& slot) {
    const AnimationSequence& sequence = *slot.sequence;
    const uint32_t i = slot.frameIndex;
    if (ScaleOf(scene) > 1) return slot.movingLeft ? sequence.scaledFrames[i] : sequence.scaledMirroredFrames[i];
    return slot.movingLeft ? sequence.frames[i] : sequence.mirroredFrames[i];
}

DibImage* MarkPicture(const SaverScene& scene, const CharacterSlot& slot) {
    if (ScaleOf(scene) > 1) return slot.movingLeft ? scene.groundMarkScaled : scene.groundMarkMirroredScaled;
    return slot.movingLeft ? scene.groundMark : scene.groundMarkMirrored;
}

// Where the picture drawn for her has pixels, facing her way.
RECT FacingBounds(const RECT& stored, const CharacterSlot& slot) {
    if (slot.movingLeft) return stored;
    return RECT{kSpriteWidth - stored.right, stored.top, kSpriteWidth - stored.left, stored.bottom};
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
    const int32_t W = CastWidth(scene);
    const int32_t H = CastHeight(scene);
    if (slot.startDelay != 0) {
        --slot.startDelay;
        return;
    }

    const int32_t boxLeft = ClampedBoxLeft(slot.x, W);
    slot.eraseX = boxLeft;
    slot.eraseY = slot.y;
    plan.repainted[plan.repaintedCount++] = RepaintBoxOf(boxLeft, slot.y);

    const ClippedSpan columns = ClipSpan(slot.x, kSpriteWidth, W);
    if (slot.sequence == &scene.spellSequence && slot.frameIndex == kMarkFrameIndex) {
        // Stamped into the clean background too, so it stays for good.
        const ClippedSpan markRows = ClipSpan(slot.y + kMarkOffset, kMarkHeight, H);
        AddPicture(plan.pictures, MarkPicture(scene, slot), FacingBounds(scene.groundMarkOpaque, slot), columns,
                   markRows, true);
    } else if (slot.sequence == &scene.tripSequence && slot.frameIndex >= kFirstSlowTripFrame &&
               slot.frameIndex < kFirstSlowTripFrame + std::size(kTripSlowdown)) {
        slot.speed = kTripSlowdown[slot.frameIndex - kFirstSlowTripFrame];
    }
    AddPicture(plan.pictures, FramePicture(scene, slot), FacingBounds(slot.sequence->opaque[slot.frameIndex], slot),
               columns, ClipSpan(slot.y, kSpriteHeight, H), false);

    // The countdown is 8 bits wide, like the duration bytes it is loaded from.
    slot.countdown = uint8_t(slot.countdown - 1);
    if (slot.countdown == 0) {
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
    // The limits are strict: a box just outside an edge is still in play.
    if ((sequenceDone && slot.sequence == &scene.tripSequence) || slot.x < -kSpriteWidth || slot.x > W) {
        RespawnAtEdge(scene, slot);
        anyRespawned = true;
        return;
    }
    if (sequenceDone) ChooseWhatFollows(scene, slot);
}

// Two draws that put the same pixels in the same place.
bool SameDraw(const PictureDraw& a, const PictureDraw& b) {
    return a.picture == b.picture && a.x == b.x && a.y == b.y && a.source.left == b.source.left &&
           a.source.top == b.source.top && a.source.right == b.source.right && a.source.bottom == b.source.bottom &&
           a.stamp == b.stamp;
}

bool SameDrawList(const TickPictures& a, const TickPictures& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i)
        if (!SameDraw(a.draws[i], b.draws[i])) return false;
    return true;
}

// Adds a rectangle, merging it with every one it meets into their bounds,
// so that the area's rectangles never overlap and each pixel is redrawn once.
void AddToArea(SceneArea& area, RECT rect) {
    if (IsRectEmpty(&rect)) return;
    for (int i = 0; i < area.count;) {
        RECT overlap;
        if (IntersectRect(&overlap, &area.rects[i], &rect)) {
            UnionRect(&rect, &area.rects[i], &rect);
            area.rects[i] = area.rects[--area.count];
            i = 0;  // the larger rectangle may now meet one already passed
        } else {
            ++i;
        }
    }
    if (area.count == int(std::size(area.rects))) {
        // A full list would take one more box; one box holding all is as right.
        for (int i = 0; i < area.count; ++i) UnionRect(&rect, &area.rects[i], &rect);
        area.count = 0;
    }
    area.rects[area.count++] = rect;
}

// A rectangle of the cast's pixels in the images' pixels.
RECT InImagePixels(const RECT& rect, int32_t scale) {
    return RECT{rect.left * scale, rect.top * scale, rect.right * scale, rect.bottom * scale};
}

// A picture as drawn (enlarged at a scale above 1) from a source rectangle
// in the cast's pixels to a place in the cast's pixels.
void Transfer(DibImage* destination, DibImage* picture, int32_t x, int32_t y, const RECT& source, int32_t scale,
              WORD key) {
    RECT pixels = InImagePixels(source, scale);
    DibBlit(destination, picture, x * scale, y * scale, &pixels, key);
}

void Draw(const SaverScene& scene, DibImage* destination, const PictureDraw& draw) {
    Transfer(destination, draw.picture, draw.x, draw.y, draw.source, ScaleOf(scene), kKeyOn);
}

void Erase(SaverScene& scene, const RECT& box) {
    Transfer(scene.sceneImage, scene.cleanBackground, box.left, box.top, box, ScaleOf(scene), kKeyOff);
}

// The part of a draw that falls inside `area`.
void DrawInside(SaverScene& scene, const PictureDraw& draw, const RECT& area) {
    const RECT whole = DestinationOf(draw, CastWidth(scene), CastHeight(scene));
    RECT part;
    if (!IntersectRect(&part, &whole, &area)) return;
    RECT source{draw.source.left + (part.left - draw.x), draw.source.top + (part.top - draw.y),
                draw.source.left + (part.right - draw.x), draw.source.top + (part.bottom - draw.y)};
    Transfer(scene.sceneImage, draw.picture, part.left, part.top, source, ScaleOf(scene), kKeyOn);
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
    const int32_t scale = ScaleOf(scene);
    for (const RECT& box : plan.erased) {
        Erase(scene, box);
        changed.boxes[changed.count++] = InImagePixels(box, scale);
    }
    for (int i = 0; i < plan.pictures.count; ++i) {
        const PictureDraw& draw = plan.pictures.draws[i];
        Draw(scene, scene.sceneImage, draw);
        if (draw.stamp) Draw(scene, scene.cleanBackground, draw);
    }
    for (int i = 0; i < plan.repaintedCount; ++i) changed.boxes[changed.count++] = InImagePixels(plan.repainted[i], scale);
}

// Only where this tick's pictures differ from the last tick's: erased from
// the clean background as it was before this tick's stamps, every picture
// that reaches there drawn again in order, then the stamps made for good.
void RedrawChangedArea(SaverScene& scene, const TickPlan& plan, DibImage* tableSource, ChangedBoxes& changed) {
    SceneArea area;
    FindChangedArea(scene.lastPictures, plan.pictures, CastWidth(scene), CastHeight(scene), area);
    for (int a = 0; a < area.count; ++a) {
        const RECT& box = area.rects[a];
        Erase(scene, box);
        for (int i = 0; i < plan.pictures.count; ++i) DrawInside(scene, plan.pictures.draws[i], box);
        changed.boxes[changed.count++] = InImagePixels(box, ScaleOf(scene));
    }
    // Made for good even when they change no pixel (the mark's second tick).
    for (int i = 0; i < plan.pictures.count; ++i) {
        if (plan.pictures.draws[i].stamp) Draw(scene, scene.cleanBackground, plan.pictures.draws[i]);
    }
    if (area.count > 0 && scene.scene8Bit) DibCopyColorTable(scene.sceneImage, tableSource);
}

// The tick's advance: every slot's last box, the active characters' turns
// in depth order, and the depth order restored after a respawn.
void PlanTick(SaverScene& scene, TickPlan& plan) {
    for (int i = 0; i < kSlotCount; ++i) plan.erased[i] = EraseRectOf(scene.slots[i], CastHeight(scene));
    bool anyRespawned = false;
    const int activeCount = ActiveSlotCount(scene.characterCount);
    for (int index = 0; index < activeCount; ++index) AdvanceSlot(scene, scene.slots[index], plan, anyRespawned);
    // Respawned characters took new heights; restore the depth order.
    if (anyRespawned) SortSlotsByY(scene);
}

// Only the changed area need be redrawn: the last tick's pictures are
// known, and the colour table stays as it is.
bool ChangedAreaSuffices(const SaverScene& scene, DibImage* tableSource) {
    return unchangedPicturesSkipped && scene.lastPicturesKnown && !ColorTableWouldChange(scene, tableSource);
}

void RememberPictures(SaverScene& scene, const TickPlan& plan) {
    scene.lastPictures = plan.pictures;
    scene.lastPicturesKnown = true;
}

}  // namespace

void SetUnchangedPicturesSkipped(bool skipped) { unchangedPicturesSkipped = skipped; }

void AdvanceScene(SaverScene& scene, ChangedBoxes& changed) {
    changed.count = 0;
    changed.everyBoxRedrawn = false;
    TickPlan plan;
    PlanTick(scene, plan);
    DibImage* tableSource = LastColorTableSource(scene, plan.pictures);
    if (ChangedAreaSuffices(scene, tableSource)) {
        RedrawChangedArea(scene, plan, tableSource, changed);
    } else {
        RedrawEverything(scene, plan, changed);
        changed.everyBoxRedrawn = true;
    }
    RememberPictures(scene, plan);
}

bool AdvanceCastOnly(SaverScene& scene) {
    TickPlan plan;
    PlanTick(scene, plan);
    bool changes = true;
    if (ChangedAreaSuffices(scene, LastColorTableSource(scene, plan.pictures))) {
        SceneArea area;
        FindChangedArea(scene.lastPictures, plan.pictures, CastWidth(scene), CastHeight(scene), area);
        changes = area.count > 0;
    }
    RememberPictures(scene, plan);
    return changes;
}

void FindChangedArea(const TickPictures& before, const TickPictures& now, int32_t sceneWidth, int32_t sceneHeight,
                     SceneArea& area) {
    area.count = 0;
    // The very draws of the last tick, in the same order, change no pixel,
    // stamps included: a mark stamped again in its place, over and under
    // the same pictures, leaves what it left (a spell's mark frame shows
    // for two ticks).
    if (SameDrawList(before, now)) return;
    // For each draw of `now`, the draw of `before` that put the same pixels
    // there, or -1. A stamp is never the same: the mark changes the clean
    // background, so both ticks' stamps are redrawn.
    int matchOf[2 * kSlotCount];
    bool matched[2 * kSlotCount] = {};
    RECT nowRects[2 * kSlotCount];
    for (int i = 0; i < now.count; ++i) {
        nowRects[i] = DestinationOf(now.draws[i], sceneWidth, sceneHeight);
        matchOf[i] = -1;
        if (now.draws[i].stamp) continue;
        for (int j = 0; j < before.count; ++j) {
            if (matched[j] || !SameDraw(now.draws[i], before.draws[j])) continue;
            matchOf[i] = j;
            matched[j] = true;
            break;
        }
    }

    for (int j = 0; j < before.count; ++j) {
        if (!matched[j]) AddToArea(area, DestinationOf(before.draws[j], sceneWidth, sceneHeight));
    }
    for (int i = 0; i < now.count; ++i) {
        if (matchOf[i] < 0) AddToArea(area, nowRects[i]);
    }
    // Two unchanged draws that overlap and swapped places in the order (a
    // re-sort) show the other one on top where they meet.
    for (int i = 0; i < now.count; ++i) {
        for (int k = i + 1; k < now.count; ++k) {
            if (matchOf[i] < 0 || matchOf[k] < 0 || matchOf[i] < matchOf[k]) continue;
            RECT overlap;
            if (IntersectRect(&overlap, &nowRects[i], &nowRects[k])) AddToArea(area, overlap);
        }
    }
}

RECT DestinationOf(const PictureDraw& draw, int32_t sceneWidth, int32_t sceneHeight) {
    RECT rect;
    rect.left = std::max<int32_t>(draw.x, 0);
    rect.top = std::max<int32_t>(draw.y, 0);
    rect.right = std::min<int64_t>(int64_t(draw.x) + draw.source.right - draw.source.left, sceneWidth);
    rect.bottom = std::min<int64_t>(int64_t(draw.y) + draw.source.bottom - draw.source.top, sceneHeight);
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
    return rect;
}
