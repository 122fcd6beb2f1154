// Respawn of a character at the edge of the scene.
#include "anim/respawn.h"

#include "anim/entry_position.h"
#include "anim/random.h"
#include "saver/saver_wnd.h"

void RespawnAtEdge(CSaverWnd& window, CharacterSlot& slot) {
    UseSequence(slot, window.walkFrames, window.walkDurations, kWalkFrameCount);
    slot.movingLeft = NextRandom() % 2 == 0 ? 1 : 0;
    slot.y = EntryTop(NextRandom(), window.sceneHeight);
    slot.x = EntryLeft(slot.movingLeft, window.sceneWidth);
    slot.frameIndex = uint32_t(NextRandom() % kWalkFrameCount);
    slot.speed = 8;
    slot.countdown = uint8_t(2 * window.walkDurations[slot.frameIndex]);
}
