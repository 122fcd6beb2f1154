// The plain animation tick, kept as the measure of the real one: every
// slot's last box erased, every active character copied into scratch
// images, mirrored there and drawn, on every tick. The real tick must leave
// the same slots, the same generator state and the same pixels.
#pragma once

#include "anim/animation_tick.h"
#include "anim/saver_scene.h"

namespace animtest {

void ReferenceAdvanceScene(SaverScene& scene, ChangedBoxes& changed);

}  // namespace animtest
