// The choice made at the end of a walking cycle or a spell.
#include "anim/sequence_choice.h"

#include "anim/random.h"

namespace {

bool MayBeginSpellOrTrip(const CharacterSlot& slot) {
    return slot.walkSinceSpell >= kWalkBeforeSpell && slot.walkSinceTrip >= kWalkBeforeTrip;
}

void BeginSpell(SaverScene& scene, CharacterSlot& slot) {
    slot.walkSinceSpell = 0;
    UseSequence(slot, scene.spellFrames, scene.spellDurations, kSpellFrameCount);
    slot.frameIndex = 0;
    slot.speed = 0;  // she stands still while casting
    slot.countdown = uint8_t(2 * scene.spellDurations[0]);
}

void BeginTrip(SaverScene& scene, CharacterSlot& slot) {
    slot.walkSinceTrip = 0;
    UseSequence(slot, scene.tripFrames, scene.tripDurations, kTripFrameCount);
    slot.frameIndex = 0;
    slot.speed = 8;  // the fall carries her on; the trip frames slow her down
    slot.countdown = uint8_t(2 * scene.tripDurations[0]);
}

}  // namespace

void ChooseWhatFollows(SaverScene& scene, CharacterSlot& slot) {
    slot.frameIndex = 0;

    const bool spellDrawn = NextRandom() % 3 == 0;
    if (spellDrawn && MayBeginSpellOrTrip(slot)) {
        BeginSpell(scene, slot);
        return;
    }

    const bool tripDrawn = NextRandom() % 14 == 0;
    if (tripDrawn && MayBeginSpellOrTrip(slot)) {
        BeginTrip(scene, slot);
        return;
    }

    // Walk on; after a spell that means going back to the walking frames.
    if (slot.frames != scene.walkFrames) {
        UseSequence(slot, scene.walkFrames, scene.walkDurations, kWalkFrameCount);
        slot.speed = 8;
    }
    slot.countdown = uint8_t(2 * scene.walkDurations[0]);
}
