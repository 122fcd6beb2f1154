// Bringing a character that left the scene, or got up after a trip, back in
// at an edge.
#pragma once

#include "anim/character_slot.h"
#include "anim/saver_scene.h"

// Three draws: direction, height, starting frame. The erase box, the walking
// counters and the start delay stay, so the next tick still erases the box
// drawn before the respawn.
void RespawnAtEdge(SaverScene& scene, CharacterSlot& slot);
