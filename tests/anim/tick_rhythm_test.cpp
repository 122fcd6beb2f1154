// The rhythm of the three sequences as the tick plays them.
#include <algorithm>

#include "anim/random.h"
#include "cast_fixture.h"

namespace animtest {
namespace {

class TickRhythm : public CastFixture {
protected:
    void SetUp() override { MakeScene(640, 480); }

    // A character about to finish a walking cycle with both gates open.
    void PutAtEndOfWalkCycle(int32_t x, int32_t y) {
        CharacterSlot slot = WalkingSlot(x, y, 1);
        slot.frameIndex = 11;
        slot.countdown = 1;
        slot.walkSinceSpell = 60;
        slot.walkSinceTrip = 120;
        scene->slots[0] = slot;
    }

    CharacterSlot& Slot() { return scene->slots[0]; }

    void WipeMarkFromCleanBackground(int32_t left, int32_t top) {
        PixelView clean(scene->cleanBackground);
        for (int32_t y = top; y < top + kMarkHeight; ++y) {
            for (int32_t x = left; x < left + kSpriteWidth; ++x) *clean.At(x, y) = BackgroundAt(x, y);
        }
    }
};

TEST_F(TickRhythm, WalkCycleTakesTwentyFourTicksAndCoversEightyEightPixels) {
    scene->slots[0] = WalkingSlot(400, 100, 1);
    const std::vector<int32_t> draws = DrawsFrom(7, 3);
    for (int tick = 1; tick <= 24; ++tick) {
        SCOPED_TRACE(tick);
        const int32_t drawnAt = Slot().x;
        Tick();
        EXPECT_EQ(DrawnCodeAt(drawnAt, 100), kWalkCode + (tick - 1) / 2);
        EXPECT_EQ(Slot().x, 400 - 8 * std::min(tick / 2, 11));
    }
    EXPECT_EQ(Slot().x, 312);
    EXPECT_EQ(Slot().sequence, &scene->walkSequence);
    EXPECT_EQ(Slot().frameIndex, 0u);
    EXPECT_EQ(Slot().countdown, 2);
    EXPECT_EQ(Slot().walkSinceSpell, 24);
    // The end of the cycle drew twice although neither gate was open yet.
    EXPECT_EQ(NextRandom(), draws[2]);
}

TEST_F(TickRhythm, WalkingRightMovesTowardLargerX) {
    scene->slots[0] = WalkingSlot(100, 100, 0);
    for (int tick = 0; tick < 24; ++tick) Tick();
    EXPECT_EQ(Slot().x, 188);
}

TEST_F(TickRhythm, SpellTakesFiftyFourTicksInPlaceAndStampsOnTicks35And36) {
    PutAtEndOfWalkCycle(300, 100);
    const uint32_t seed = SeedWhere([] { return NextRandom() % 3 == 0; });
    const std::vector<int32_t> draws = DrawsFrom(seed, 4);
    Tick();
    ASSERT_EQ(Slot().sequence, &scene->spellSequence);
    EXPECT_EQ(Slot().walkSinceSpell, 0);

    const int32_t markTop = 100 + 157;
    const int kTicksPerFrame[15] = {16, 4, 10, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    int tick = 0;
    for (int frame = 0; frame < 15; ++frame) {
        for (int k = 0; k < kTicksPerFrame[frame]; ++k) {
            ++tick;
            SCOPED_TRACE(tick);
            // Take tick 35's mark away again to see tick 36 stamp it anew.
            if (tick == 36) WipeMarkFromCleanBackground(300, markTop);
            Tick();
            EXPECT_EQ(DrawnCodeAt(300, 100), kSpellCode + frame);
            EXPECT_EQ(Slot().x, 300);
            const bool stamped = MarkBlockShownAt(scene->cleanBackground, 300, markTop, false);
            EXPECT_EQ(stamped, tick >= 35);
            if (tick >= 35) {
                EXPECT_TRUE(MarkBlockShownAt(scene->sceneImage, 300, markTop, false));
            }
        }
    }
    EXPECT_EQ(tick, 54);
    EXPECT_EQ(Slot().sequence, &scene->walkSequence);
    EXPECT_EQ(Slot().sequence->frameCount, 12u);
    EXPECT_EQ(Slot().frameIndex, 0u);
    EXPECT_EQ(Slot().countdown, 2);
    EXPECT_EQ(Slot().speed, 8);
    // One draw chose the spell; its end drew twice and walked on.
    EXPECT_EQ(NextRandom(), draws[3]);

    // She walks off; erasing her restores the mark instead of removing it.
    for (int i = 0; i < 48; ++i) Tick();
    EXPECT_EQ(Slot().x, 300 - 2 * 88);
    EXPECT_TRUE(MarkBlockShownAt(scene->sceneImage, 300, markTop, false));
}

TEST_F(TickRhythm, TripTakes128TicksAnd25PixelsThenRespawnsAtAnEdge) {
    PutAtEndOfWalkCycle(300, 100);
    SeedWhere([] { return NextRandom() % 3 != 0 && NextRandom() % 14 == 0; });
    Tick();
    ASSERT_EQ(Slot().sequence, &scene->tripSequence);
    EXPECT_EQ(Slot().walkSinceTrip, 0);

    const int kTicksPerFrame[11] = {2, 2, 6, 10, 20, 2, 40, 2, 2, 2, 40};
    const int32_t kMoveAtEnd[11] = {8, 8, 4, 3, 2, 0, 0, 0, 0, 0, 0};
    int32_t expectedX = 300;
    int tick = 0;
    for (int frame = 0; frame < 11; ++frame) {
        for (int k = 0; k < kTicksPerFrame[frame]; ++k) {
            ++tick;
            SCOPED_TRACE(tick);
            if (tick == 128) SeedRandom(1);  // the respawn's draws are then 41, 18467, 6334
            const int32_t drawnAt = Slot().x;
            Tick();
            EXPECT_EQ(drawnAt, expectedX);
            EXPECT_EQ(DrawnCodeAt(drawnAt, 100), kTripCode + frame);
            if (k == kTicksPerFrame[frame] - 1) expectedX -= kMoveAtEnd[frame];
        }
    }
    EXPECT_EQ(tick, 128);
    EXPECT_EQ(expectedX, 300 - 25);
    // Back at the left edge, walking right, at a new height.
    EXPECT_EQ(Slot().sequence, &scene->walkSequence);
    EXPECT_EQ(Slot().sequence->frameCount, 12u);
    EXPECT_EQ(Slot().movingLeft, 0);
    EXPECT_EQ(Slot().x, -170);
    EXPECT_EQ(Slot().y, 36);
    EXPECT_EQ(Slot().frameIndex, 10u);
    EXPECT_EQ(Slot().countdown, 2);
    EXPECT_EQ(Slot().speed, 8);
    // The box drawn last is still the one to erase; the counters carry over.
    EXPECT_EQ(Slot().eraseX, 275);
    EXPECT_EQ(Slot().eraseY, 100);
    EXPECT_EQ(Slot().walkSinceTrip, 0);
    EXPECT_EQ(Slot().walkSinceSpell, 61);
    Tick();
    EXPECT_TRUE(SceneShowsOnlyBackground());

    // She walks in at her new height and leaves no trail behind.
    for (int i = 0; i < 100; ++i) Tick();
    const int32_t drawnLeft = Slot().x;
    Tick();
    ASSERT_GT(drawnLeft, kSpriteWidth + 8);  // clear of the parked slots' erase box
    const PixelView shown(scene->sceneImage);
    EXPECT_TRUE(ImageMatches(scene->sceneImage, [&](int32_t x, int32_t y) {
        const bool inBox = x >= drawnLeft && x < drawnLeft + kSpriteWidth && y >= 36 && y < 36 + kBandRows;
        return inBox ? *shown.At(x, y) : BackgroundAt(x, y);
    }));
    EXPECT_GE(DrawnCodeAt(drawnLeft, 36), kWalkCode);
}

}  // namespace
}  // namespace animtest
