// The choice made at the end of a walking cycle or a spell.
#include "anim/sequence_choice.h"

#include "anim/random.h"
#include "saver/saver_wnd.h"

namespace {

bool MayBeginSpellOrTrip(const CharacterSlot& slot) {
    return slot.walkSinceSpell >= kWalkBeforeSpell && slot.walkSinceTrip >= kWalkBeforeTrip;
}

void BeginSpell(CSaverWnd& window, CharacterSlot& slot) {
    slot.walkSinceSpell = 0;
    UseSequence(slot, window.spellFrames, window.spellDurations, kSpellFrameCount);
    slot.frameIndex = 0;
    slot.speed = 0;  // she stands still while casting
    slot.countdown = uint8_t(2 * window.spellDurations[0]);
}

void BeginTrip(CSaverWnd& window, CharacterSlot& slot) {
    slot.walkSinceTrip = 0;
    UseSequence(slot, window.tripFrames, window.tripDurations, kTripFrameCount);
    slot.frameIndex = 0;
    slot.speed = 8;  // the fall carries her on; the trip frames slow her down
    slot.countdown = uint8_t(2 * window.tripDurations[0]);
}

}  // namespace

void ChooseWhatFollows(CSaverWnd& window, CharacterSlot& slot) {
    slot.frameIndex = 0;

    const bool spellDrawn = NextRandom() % 3 == 0;
    if (spellDrawn && MayBeginSpellOrTrip(slot)) {
        BeginSpell(window, slot);
        return;
    }

    const bool tripDrawn = NextRandom() % 14 == 0;
    if (tripDrawn && MayBeginSpellOrTrip(slot)) {
        BeginTrip(window, slot);
        return;
    }

    // Walk on; after a spell that means going back to the walking frames.
    if (slot.frames != window.walkFrames) {
        UseSequence(slot, window.walkFrames, window.walkDurations, kWalkFrameCount);
        slot.speed = 8;
    }
    slot.countdown = uint8_t(2 * window.walkDurations[0]);
}
