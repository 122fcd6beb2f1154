// Clipping of sprite and mark transfers and of the erase and repaint boxes.
#include "anim/sprite_clip.h"

#include "anim/cast_tables.h"

ClippedSpan ClipSpan(int32_t position, int32_t length, int32_t sceneLength) {
    ClippedSpan span{0, length, position};
    if (position < 0) {
        span.sourceStart = -position;
        // At -50, a sprite 170 long shows source 50 to 170 from scene pixel 0; at -170 the span is
        // empty.
        span.destination = 0;
    } else if (position > sceneLength - length) {
        // At 600 on an axis of 640, source 0 to 40 shows; beyond 640 the end turns negative, which
        // AddPicture turns into an empty draw.
        span.sourceEnd = sceneLength - position;
    }
    return span;
}

RECT SourceRectOf(const ClippedSpan& columns, const ClippedSpan& rows) {
    RECT rect;
    rect.left = columns.sourceStart;
    rect.top = rows.sourceStart;
    rect.right = columns.sourceEnd;
    rect.bottom = rows.sourceEnd;
    return rect;
}

int32_t ClampedBoxLeft(int32_t x, int32_t sceneWidth) {
    if (x < 0) return 0;
    if (x > sceneWidth - kSpriteWidth) return sceneWidth - kSpriteWidth;
    return x;
}

// AdvanceScene collects these boxes before any slot advances, because AdvanceSlot overwrites
// eraseX and eraseY with the new position.
RECT EraseRectOf(const CharacterSlot& slot, int32_t sceneHeight) {
    RECT rect;
    rect.left = slot.eraseX;
    rect.top = slot.eraseY;
    rect.right = slot.eraseX + kSpriteWidth;
    rect.bottom = slot.eraseY + kSpriteHeight;
    if (slot.eraseY < 0) {
        // A box at -188 keeps rows 0 to 31.
        rect.top = 0;
    } else if (rect.bottom > sceneHeight) {
        rect.bottom = sceneHeight;
    }
    return rect;
}

RECT RepaintBoxOf(int32_t boxLeft, int32_t y) {
    RECT rect;
    rect.left = boxLeft;
    rect.top = y < 0 ? 0 : y;
    rect.right = boxLeft + kSpriteWidth;
    rect.bottom = y + kSpriteHeight;
    return rect;
}
