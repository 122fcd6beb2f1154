// The tick's rules: its guard, the erase pass, which slots act, the
// off-scene limits, the walking counters and the re-sort.
#include <cstring>

#include "anim/random.h"
#include "cast_fixture.h"

namespace animtest {
namespace {

// Sets up slots by hand, runs one or a few ticks, and compares slots, scene pixels and the random
// stream with what the rules allow. Three kinds of evidence recur: a scene filled with 255 shows
// where the erase pass wrote, a copy of the slots shows whether a tick touched them, and the next
// value of a seeded generator shows how many draws were taken. The setup must therefore be
// complete, fill and seed included, before the tick runs.
class TickRules : public CastFixture {
protected:
    void SetUp() override { MakeScene(640, 480); }

    void FillScene(BYTE value) {
        PixelView shown(scene->sceneImage);
        // Writes W bytes a row, which covers the row only at one byte per pixel, as in the 8-bit
        // scene. Each row is addressed through At, so nothing is assumed about how rows follow
        // each other in memory.
        for (int32_t y = 0; y < H; ++y) memset(shown.At(0, y), value, size_t(W));
    }

    // Nine characters that would each finish a walking cycle, with both
    // gates open, on their next tick.
    void PutNineAtEndOfWalkCycle() {
        for (int i = 0; i < kSlotCount; ++i) {
            CharacterSlot slot = WalkingSlot(50 * i, 30 * i - 100, i % 2);
            // Frame 11 is the last of 12 and has one tick left, so a slot that acted would have to
            // choose its next sequence and draw random numbers.
            slot.frameIndex = 11;
            slot.countdown = 1;
            slot.walkSinceSpell = 240;
            slot.walkSinceTrip = 240;
            scene->slots[i] = slot;
        }
    }
};

struct GuardCase {
    const char* name;
    UINT_PTR eventId;
    int tickBusy;
};

TEST_F(TickRules, AnotherTimerOrARunningTickChangesNothing) {
    const GuardCase cases[] = {{"other timer", 68, 0}, {"tick already running", 69, 1}};
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeScene(640, 480, 8, new CSaverWnd(0));
        scene->slots[0] = WalkingSlot(200, 100, 1);
        scene->slots[0].eraseX = 20;  // an erase would show here
        FillScene(255);
        window->tickBusy = c.tickBusy;
        CharacterSlot before[kSlotCount];
        memcpy(static_cast<void*>(before), scene->slots, sizeof(before));
        SeedRandom(1);
        // Called directly so that the case can pick the timer id; 69 is the one the tick answers.
        window->OnTimer(c.eventId);
        EXPECT_TRUE(ImageMatches(scene->sceneImage, [](int32_t, int32_t) { return BYTE(255); }));
        for (int i = 0; i < kSlotCount; ++i) EXPECT_TRUE(SameSlot(scene->slots[i], before[i]));
        // A refused call must leave the flag as it was: clearing it would unlock the tick that is
        // still running.
        EXPECT_EQ(window->tickBusy, c.tickBusy);
        // 41 is the first draw after SeedRandom(1), so getting it here proves that the tick drew
        // nothing.
        EXPECT_EQ(NextRandom(), 41);
        ReleaseScene();
    }
}

struct EraseCase {
    int32_t eraseX, eraseY;
    RECT restored;
};

TEST_F(TickRules, ErasePassRestoresEveryBoxCutToTheScene) {
    // A box is 170 by 219 pixels: one at (100, 50) ends at 270 and 269, one at y -100 keeps its
    // rows down to 119, and one at y 261 just fits, ending at 480.
    const EraseCase cases[] = {
        {100, 50, {100, 50, 270, 269}},
        {0, -100, {0, 0, 170, 119}},
        {470, 400, {470, 400, 640, 480}},
        {200, 261, {200, 261, 370, 480}},
    };
    for (const EraseCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eraseX << ", " << c.eraseY);
        // Inactive slots are erased as well.
        scene->characterCount = 0;
        // All nine slots share the box, so no other slot restores pixels elsewhere that the check
        // expects to still be 255.
        for (CharacterSlot& slot : scene->slots) {
            slot.eraseX = c.eraseX;
            slot.eraseY = c.eraseY;
        }
        FillScene(255);
        // Painted over behind the tick's back: the tick must not trust what it drew.
        scene->lastPicturesKnown = false;
        Tick();
        const RECT r = c.restored;
        EXPECT_TRUE(ImageMatches(scene->sceneImage, [r](int32_t x, int32_t y) {
            bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            return inside ? BackgroundAt(x, y) : BYTE(255);
        }));
    }
}

TEST_F(TickRules, NoCharactersMeansNoDrawsAndNoChanges) {
    PutNineAtEndOfWalkCycle();
    scene->characterCount = 0;
    CharacterSlot before[kSlotCount];
    memcpy(static_cast<void*>(before), scene->slots, sizeof(before));
    SeedRandom(1);
    Tick();
    EXPECT_EQ(NextRandom(), 41);
    for (int i = 0; i < kSlotCount; ++i) EXPECT_TRUE(SameSlot(scene->slots[i], before[i]));
    EXPECT_TRUE(SceneShowsOnlyBackground());
}

struct CountCase {
    int characterCount;
    int slotsThatAct;
};

// A stored count above nine still lets only the nine slots act; the members
// that follow the slots stay untouched.
TEST_F(TickRules, CharacterCountIsHeldToTheNineSlots) {
    const CountCase cases[] = {{-1, 0}, {0, 0}, {1, 1}, {9, 9}, {10, 9}, {65535, 9}, {0x7FFFFFFF, 9}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.characterCount);
        MakeScene(640, 480);
        // Heights rise with the index, so the re-sort keeps the order and slot i is still the same
        // character when checked.
        for (int i = 0; i < kSlotCount; ++i) scene->slots[i] = WalkingSlot(40 * i, 20 * i, 1);
        scene->characterCount = c.characterCount;
        DibImage* const cleanBackground = scene->cleanBackground;
        DibImage* const firstWalkFrame = scene->walkSequence.frames[0];
        Tick();
        // A walking slot starts with a countdown of 2, and one tick of acting lowers it to 1.
        for (int i = 0; i < kSlotCount; ++i) EXPECT_EQ(scene->slots[i].countdown, i < c.slotsThatAct ? 1 : 2);
        EXPECT_EQ(scene->cleanBackground, cleanBackground);
        EXPECT_EQ(scene->walkSequence.frames[0], firstWalkFrame);
        // The limit applies where the count is used; the stored value is not rewritten.
        EXPECT_EQ(scene->characterCount, c.characterCount);
        ReleaseScene();
    }
}

struct EdgeCase {
    const char* name;
    int32_t x;
    int32_t movingLeft;
    bool respawned;
};

TEST_F(TickRules, OffSceneLimitsAreStrict) {
    // A respawn places a character at exactly -170 or 640. If those positions already counted as
    // past the limit, she would be respawned again before walking in.
    const EdgeCase cases[] = {
        {"just outside the left edge", -170, 0, false},
        {"just outside the right edge", 640, 1, false},
        {"past the left limit", -171, 1, true},
        {"past the right limit", 641, 0, true},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeScene(640, 480);
        scene->slots[0] = WalkingSlot(c.x, 100, c.movingLeft);
        const std::vector<int32_t> draws = DrawsFrom(5, 4);
        Tick();
        EXPECT_TRUE(SceneShowsOnlyBackground());
        const CharacterSlot& slot = scene->slots[0];
        // The erase box is clamped to lie within the scene's width: 0 on the left, 640 - 170 = 470
        // on the right. It follows the old position, even after a respawn.
        EXPECT_EQ(slot.eraseX, c.x < 0 ? 0 : 470);
        if (c.respawned) {
            EXPECT_EQ(slot.x, slot.movingLeft ? 640 : -170);
            // A respawn takes three draws, so the fourth comes next; the slots that stay take
            // none.
            EXPECT_EQ(NextRandom(), draws[3]);
        } else {
            EXPECT_EQ(slot.x, c.x);
            EXPECT_EQ(slot.countdown, 1);
            EXPECT_EQ(NextRandom(), draws[0]);
        }
        ReleaseScene();
    }
}

struct CounterCase {
    const char* name;
    int sequence;  // 0 walk, 1 trip, 2 spell
    uint32_t frameIndex;
    int32_t startDelay;
    int32_t sinceSpell, sinceTrip;
    int32_t sinceSpellAfter, sinceTripAfter;
};

TEST_F(TickRules, WalkingCountersCountOnlyWalkingTicksAndStopAt240) {
    // Each counter stops at 240 on its own: 240 and 100 become 240 and 101. A tick spent waiting,
    // tripping or casting adds to neither.
    const CounterCase cases[] = {
        {"walking", 0, 3, 0, 0, 5, 1, 6},
        {"walking up to the cap", 0, 3, 0, 239, 239, 240, 240},
        {"walking at the cap", 0, 3, 0, 240, 240, 240, 240},
        {"one at the cap", 0, 3, 0, 240, 100, 240, 101},
        {"tripping", 1, 3, 0, 100, 0, 100, 0},
        {"casting", 2, 7, 0, 0, 130, 0, 130},
        {"waiting", 0, 3, 4, 10, 10, 10, 10},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterSlot slot = WalkingSlot(300, 100, 1);
        if (c.sequence == 1) {
            slot.sequence = &scene->tripSequence;
        } else if (c.sequence == 2) {
            slot.sequence = &scene->spellSequence;
        }
        // The countdown is still 2, so the single tick cannot finish the frame and no new sequence
        // is chosen that would reset a counter.
        slot.frameIndex = c.frameIndex;
        slot.startDelay = c.startDelay;
        slot.walkSinceSpell = c.sinceSpell;
        slot.walkSinceTrip = c.sinceTrip;
        scene->slots[0] = slot;
        Tick();
        EXPECT_EQ(scene->slots[0].walkSinceSpell, c.sinceSpellAfter);
        EXPECT_EQ(scene->slots[0].walkSinceTrip, c.sinceTripAfter);
    }
}

TEST_F(TickRules, SlotActsOnTheTickAfterItsDelayRunsOut) {
    for (int32_t delay : {0, 1, 10}) {
        SCOPED_TRACE(delay);
        scene->slots[0] = WalkingSlot(300, 100, 1);
        scene->slots[0].startDelay = delay;
        // An inactive slot's delay does not count down.
        scene->slots[1].startDelay = 5;
        // The tick that brings the delay to 0 draws nothing yet: with a delay of 1, the first tick
        // stays blank and the second draws her. With 0 this loop is skipped.
        for (int tick = 1; tick <= delay; ++tick) {
            Tick();
            EXPECT_TRUE(SceneShowsOnlyBackground());
        }
        EXPECT_EQ(scene->slots[0].startDelay, 0);
        Tick();
        EXPECT_EQ(DrawnCodeAt(300, 100), kWalkCode);
        EXPECT_EQ(scene->slots[1].startDelay, 5);
    }
}

TEST_F(TickRules, SlotPushedOutOfTheActiveRangeVanishesAndFreezes) {
    scene->characterCount = 2;
    scene->slots[0] = WalkingSlot(300, 100, 1);
    // Leaves on this tick and respawns above the other two.
    scene->slots[1] = WalkingSlot(-171, 150, 1);
    // Not active yet, but above slot 0.
    scene->slots[2] = WalkingSlot(400, 50, 0);
    // The respawn's second draw sets the height, so the first is passed over. A remainder below
    // 238 puts her above y 50, ahead of both others after the re-sort.
    SeedWhere([] {
        NextRandom();
        return (NextRandom() % 480) - 188 < 50;
    });
    Tick();
    EXPECT_EQ(DrawnCodeAt(300, 100), kWalkCode);
    // The re-sort put slot 0's character third, out of the active range.
    const CharacterSlot pushedOut = scene->slots[2];
    ASSERT_EQ(pushedOut.y, 100);
    ASSERT_EQ(scene->slots[1].y, 50);

    Tick();
    // Nothing redraws her; the one that moved into range entered instead.
    EXPECT_TRUE(SameSlot(scene->slots[2], pushedOut));
    // The respawned character is just outside the scene and shows nothing. The newcomer walks
    // right, so her picture is mirrored and its ten facing columns appear at x 560 to 569.
    EXPECT_TRUE(ImageMatches(scene->sceneImage, [](int32_t x, int32_t y) {
        bool newcomer = x >= 400 && x < 570 && y >= 50 && y < 50 + kBandRows;
        if (!newcomer) return BackgroundAt(x, y);
        return x >= 560 ? kFacingCode : BYTE(kWalkCode);
    }));
}

}  // namespace
}  // namespace animtest
