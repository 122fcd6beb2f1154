// The look ahead runs the coming ticks on the scene's own cast and puts back
// all a tick changes besides the images: the nine slots, the last pictures
// and the generator.
#include "anim/quiet_ticks.h"

#include <algorithm>
#include <iterator>

#include "anim/animation_tick.h"
#include "anim/random.h"

int QuietTicksAhead(SaverScene& scene, int limit) {
    CharacterSlot slots[kSlotCount];
    std::copy(std::begin(scene.slots), std::end(scene.slots), std::begin(slots));
    const TickPictures lastPictures = scene.lastPictures;
    const bool lastPicturesKnown = scene.lastPicturesKnown;
    const uint32_t randomState = RandomState();

    int quiet = 0;
    while (quiet < limit && !AdvanceCastOnly(scene)) ++quiet;

    std::copy(std::begin(slots), std::end(slots), std::begin(scene.slots));
    scene.lastPictures = lastPictures;
    scene.lastPicturesKnown = lastPicturesKnown;
    SeedRandom(randomState);
    return quiet;
}
