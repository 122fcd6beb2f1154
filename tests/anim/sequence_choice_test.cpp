// The choice at the end of a walking cycle or a spell.
#include "anim/random.h"
#include "anim/cast.h"
#include "cast_fixture.h"

namespace animtest {
namespace {

// Runs ChooseWhatFollows directly on hand-made slots, without a tick, and checks which sequence it
// picks and how many random draws it takes. For each table row a seed giving the wanted draws is
// found, a slot is put at the end of a walking cycle, and the generator's next value afterwards
// reveals the count. A second test starts from a finished spell instead.
enum Next { kWalk, kSpell, kTrip };

struct ChoiceCase {
    const char* name;
    bool spellDrawn, tripDrawn;
    int32_t sinceSpell, sinceTrip;
    Next next;
    // One when the spell is chosen, since the trip is then not drawn for; otherwise two, even when
    // the gates refuse.
    int drawsTaken;
};

// Both gates apply to either choice and include their limit: 60 since a spell and 120 since a trip
// pass, while 59 or 119 ends in walking.
const ChoiceCase kChoices[] = {
    {"spell with both gates open", true, false, 60, 120, kSpell, 1},
    {"spell wins over a trip draw", true, true, 240, 240, kSpell, 1},
    {"spell, too soon after a spell", true, false, 59, 240, kWalk, 2},
    {"spell, too soon after a trip", true, false, 240, 119, kWalk, 2},
    {"trip with both gates open", false, true, 60, 120, kTrip, 2},
    {"trip, too soon after a trip", false, true, 240, 119, kWalk, 2},
    {"trip, too soon after a spell", false, true, 59, 240, kWalk, 2},
    {"trip after a spell draw the gates refused", true, true, 240, 119, kWalk, 2},
    {"neither drawn", false, false, 240, 240, kWalk, 2},
};

class SequenceChoice : public CastFixture {
protected:
    void SetUp() override { MakeScene(640, 480); }
};

TEST_F(SequenceChoice, DrawsAndGatesDecide) {
    for (const ChoiceCase& c : kChoices) {
        SCOPED_TRACE(c.name);
        // The draws come in the order the choice takes them, spell first, so an accepted seed
        // yields the row's two outcomes.
        const uint32_t seed = SeedWhere([&c] {
            const bool spell = NextRandom() % 3 == 0;
            const bool trip = NextRandom() % 14 == 0;
            return spell == c.spellDrawn && trip == c.tripDrawn;
        });
        const std::vector<int32_t> draws = DrawsFrom(seed, 3);
        CharacterSlot slot = WalkingSlot(300, 100, 1);
        // One past the last walking frame, as the 12 frames are numbered 0 to 11.
        slot.frameIndex = 12;
        slot.countdown = 0;
        slot.walkSinceSpell = c.sinceSpell;
        slot.walkSinceTrip = c.sinceTrip;
        ChooseWhatFollows(*scene, slot);

        // After two draws, draws[2] must come next; one draw more or fewer shows up here.
        EXPECT_EQ(NextRandom(), draws[size_t(c.drawsTaken)]);
        EXPECT_EQ(slot.frameIndex, 0u);
        EXPECT_EQ(slot.x, 300);
        switch (c.next) {
        case kSpell:
            EXPECT_EQ(slot.sequence, &scene->spellSequence);
            EXPECT_EQ(slot.sequence->frameCount, 15u);
            EXPECT_EQ(slot.speed, 0);
            EXPECT_EQ(slot.countdown, 16);
            EXPECT_EQ(slot.walkSinceSpell, 0);
            EXPECT_EQ(slot.walkSinceTrip, c.sinceTrip);
            break;
        case kTrip:
            EXPECT_EQ(slot.sequence, &scene->tripSequence);
            EXPECT_EQ(slot.sequence->frameCount, 11u);
            EXPECT_EQ(slot.speed, 8);
            EXPECT_EQ(slot.countdown, 2);
            EXPECT_EQ(slot.walkSinceTrip, 0);
            EXPECT_EQ(slot.walkSinceSpell, c.sinceSpell);
            break;
        case kWalk:
            EXPECT_EQ(slot.sequence, &scene->walkSequence);
            EXPECT_EQ(slot.sequence->frameCount, 12u);
            EXPECT_EQ(slot.countdown, 2);
            EXPECT_EQ(slot.walkSinceSpell, c.sinceSpell);
            EXPECT_EQ(slot.walkSinceTrip, c.sinceTrip);
            break;
        }
    }
}

TEST_F(SequenceChoice, FinishedSpellAlwaysWalksOn) {
    // The first draw favours a spell, but walkSinceSpell at 0 refuses spell and trip alike, so the
    // second draw may be anything.
    SeedWhere([] { return NextRandom() % 3 == 0; });
    CharacterSlot slot = WalkingSlot(300, 100, 0);
    slot.sequence = &scene->spellSequence;
    slot.frameIndex = 15;
    slot.speed = 0;
    slot.walkSinceSpell = 0;
    slot.walkSinceTrip = 240;
    ChooseWhatFollows(*scene, slot);
    EXPECT_EQ(slot.sequence, &scene->walkSequence);
    EXPECT_EQ(slot.sequence->frameCount, 12u);
    EXPECT_EQ(slot.frameIndex, 0u);
    EXPECT_EQ(slot.speed, 8);
    EXPECT_EQ(slot.countdown, 2);
    EXPECT_EQ(slot.movingLeft, 0);
}

}  // namespace
}  // namespace animtest
