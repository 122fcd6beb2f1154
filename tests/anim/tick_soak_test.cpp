// Thousands of ticks of the real cast: every slot stays in a state the tick
// can play, and the scene never keeps anything of a character outside the
// boxes drawn last (no trails), marks and all.
#include <cstring>

#include "anim/cast.h"
#include "anim/random.h"
#include "cast_fixture.h"

namespace animtest {
namespace {

// One soak run. The seed fixes the random sequence, so a tick reported in a failure can be reached
// again with the same case.
struct SoakCase {
    int32_t width, height, bitCount;
    int characterCount;
    uint32_t seed;
    int ticks;
};

// Each run goes through SetUpRealCast, then Tick from the fixture, with SlotsArePlayable after
// each tick and NoTrails now and then. The order matters: NoTrails indexes its mask with eraseX
// unclamped and relies on SlotsArePlayable having confirmed the range.
class TickSoak : public CastFixture {
protected:
    // The real frames and placement on this test's own scene.
    void SetUpRealCast(const SoakCase& c) {
        MakeScene(c.width, c.height, c.bitCount);
        ReleaseCast(*scene);
        // Seeded before SetUpCast, so that random draws made during placement depend on the case's
        // seed too.
        SeedRandom(c.seed);
        SetUpCast(*scene);
        // Set after SetUpCast, so the case's count stands whatever the setup leaves there.
        scene->characterCount = c.characterCount;
    }

    ::testing::AssertionResult SlotsArePlayable() const {
        // Goes through all kSlotCount slots, not just the first characterCount, so with 3
        // characters the idle ones must hold valid state as well.
        for (int i = 0; i < kSlotCount; ++i) {
            const CharacterSlot& s = scene->slots[i];
            // Compared by address: a slot has to point at a sequence inside this very scene, and
            // the frame count shows that the sequence is fully loaded.
            const bool walking = s.sequence == &scene->walkSequence &&
                                 s.sequence->frameCount == 12;
            const bool tripping = s.sequence == &scene->tripSequence &&
                                 s.sequence->frameCount == 11;
            const bool casting = s.sequence == &scene->spellSequence &&
                                 s.sequence->frameCount == 15;
            if (!walking && !tripping && !casting) return ::testing::AssertionFailure() << "slot " << i << " sequence";
            if (s.frameIndex >= s.sequence->frameCount) return ::testing::AssertionFailure() << "slot " << i << " frame";
            // Both ends are allowed: at -kSpriteWidth the sprite is just past the left edge, at W
            // just past the right.
            if (s.x < -kSpriteWidth || s.x > W) return ::testing::AssertionFailure() << "slot " << i << " x " << s.x;
            // Unlike x, the erase box must lie wholly inside the scene's width, even while the
            // character is partly outside.
            if (s.eraseX < 0 || s.eraseX > W - kSpriteWidth) {
                return ::testing::AssertionFailure() << "slot " << i << " eraseX " << s.eraseX;
            }
            if (s.walkSinceSpell < 0 || s.walkSinceSpell > 240 || s.walkSinceTrip < 0 || s.walkSinceTrip > 240)
                return ::testing::AssertionFailure() << "slot " << i << " counters";
            if (s.countdown == 0) return ::testing::AssertionFailure() << "slot " << i << " countdown";
        }
        return ::testing::AssertionSuccess();
    }

    // Outside the boxes the slots drew last, the scene is the clean background.
    ::testing::AssertionResult NoTrails() const {
        const PixelView shown(scene->sceneImage);
        const PixelView clean(scene->cleanBackground);
        std::vector<bool> inBox(size_t(W) * size_t(H), false);
        for (const CharacterSlot& s : scene->slots) {
            // Rows are clipped because a box may reach over the top or bottom: with eraseY at -5,
            // marking starts at row 0 and covers kSpriteHeight - 5 rows.
            for (int32_t y = std::max(s.eraseY, 0); y < std::min(s.eraseY + kSpriteHeight, H); ++y)
                for (int32_t x = s.eraseX; x < s.eraseX + kSpriteWidth; ++x) inBox[size_t(y) * W + size_t(x)] = true;
        }
        for (int32_t y = 0; y < H; ++y) {
            for (int32_t x = 0; x < W; ++x) {
                if (inBox[size_t(y) * W + size_t(x)]) continue;
                // The reference is the background as it is now, so a mark stamped into both images
                // is no trail.
                if (memcmp(shown.At(x, y), clean.At(x, y), size_t(shown.bytesPerPixel)) != 0)
                    return ::testing::AssertionFailure() << "trail at (" << x << ", " << y << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(TickSoak, RealCastStaysPlayableAndLeavesNoTrails) {
    const SoakCase cases[] = {
        {640, 480, 8, 9, 1102, 4000},
        {640, 480, 8, 3, 7, 4000},
        {1920, 1080, 24, 9, 20261222, 1500},
    };
    for (const SoakCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.characterCount << " characters");
        SetUpRealCast(c);
        ASSERT_TRUE(SlotsArePlayable());
        for (int tick = 1; tick <= c.ticks; ++tick) {
            Tick();
            ASSERT_TRUE(SlotsArePlayable()) << "tick " << tick;
            // The scan visits every pixel, so it runs only each 500th tick: 8 times in 4000 ticks,
            // 3 times in 1500.
            if (tick % 500 == 0) {
                ASSERT_TRUE(NoTrails()) << "tick " << tick;
            }
        }
        // Spells happened and left their marks in the clean background.
        const PixelView clean(scene->cleanBackground);
        // BackgroundAt gives the expected unmarked value. One pixel whose first byte differs is
        // enough, and both loops stop there.
        bool cleanChanged = false;
        for (int32_t y = 0; y < H && !cleanChanged; ++y)
            for (int32_t x = 0; x < W && !cleanChanged; ++x) cleanChanged = *clean.At(x, y) != BackgroundAt(x, y);
        EXPECT_TRUE(cleanChanged);
        ReleaseScene();
    }
}

}  // namespace
}  // namespace animtest
