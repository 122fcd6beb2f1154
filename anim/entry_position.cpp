// Entry positions of characters placed at start-up or respawned.
#include "anim/entry_position.h"

#include "anim/cast_tables.h"

namespace {
// Rows of the sprite box that may lie above the scene at entry.
constexpr int32_t kEntryRise = 188;
}  // namespace

int32_t EntryTop(int32_t draw, int32_t sceneHeight) {
    // A scene with no rows leaves nothing to choose from; avoid the division.
    const int32_t row = sceneHeight > 0 ? draw % sceneHeight : 0;
    // Clearing the two low bits of the two's-complement value rounds down,
    // negative values included (-1 becomes -4).
    return int32_t(uint32_t(row - kEntryRise) & ~3u);
}

int32_t EntryLeft(int32_t movingLeft, int32_t sceneWidth) {
    return movingLeft ? sceneWidth : -kSpriteWidth;
}
