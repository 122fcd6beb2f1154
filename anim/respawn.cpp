// Respawn of a character at the edge of the scene.
#include "anim/respawn.h"

#include "anim/entry_position.h"
#include "anim/random.h"

void RespawnAtEdge(SaverScene& scene, CharacterSlot& slot) {
    UseSequence(slot, scene.walkFrames, scene.walkDurations, kWalkFrameCount);
    slot.movingLeft = NextRandom() % 2 == 0 ? 1 : 0;
    slot.y = EntryTop(NextRandom(), scene.sceneHeight);
    // The side depends on movingLeft, so that is set first. Exactly sceneWidth or -170 passes the
    // tick's strict edge test, so she isn't respawned again before walking in.
    slot.x = EntryLeft(slot.movingLeft, scene.sceneWidth);
    slot.frameIndex = uint32_t(NextRandom() % kWalkFrameCount);
    slot.speed = 8;
    slot.countdown = uint8_t(2 * scene.walkDurations[slot.frameIndex]);
}
