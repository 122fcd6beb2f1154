// Placement of the cast at start-up and the depth sort.
#include "anim/cast.h"
#include "anim/random.h"
#include "cast_fixture.h"

namespace animtest {
namespace {

class CastSetUp : public CastFixture {
protected:
    void SetUpCastOn(int32_t width, int32_t height, uint32_t seed) {
        // Lets one test set up several casts in turn.
        ReleaseScene();
        record = std::make_unique<SaverScene>();
        scene = record.get();
        scene->sceneWidth = width;
        scene->sceneHeight = height;
        W = width;
        H = height;
        // Seeded last, so the first placement takes the seed's first draw.
        SeedRandom(seed);
        SetUpCast(*scene);
    }
};

// A slot's values as drawn, before the sort and the centring. Its x is not listed, because it
// follows from movingLeft.
struct Placement {
    int32_t y;
    int32_t movingLeft;
    uint32_t frameIndex;
};

// Seed 1 on a 640x480 scene, in the order the slots were placed.
const Placement kSeedOnePlacements[kSlotCount] = {
    {-96, 1, 4}, {248, 0, 6}, {236, 1, 5}, {172, 1, 11}, {-164, 0, 0},
    {-128, 0, 9}, {-48, 1, 8}, {-24, 0, 6}, {240, 0, 4},
};
// Which placement each slot holds after the sort.
const int kSortedPlacement[kSlotCount] = {4, 5, 0, 6, 7, 3, 2, 8, 1};

TEST_F(CastSetUp, SeedOnePlacesSortsAndStaggersTheNineSlots) {
    // Nine slots at four draws each use draws[0] to draws[35], so the next one afterwards must be
    // draws[36].
    const std::vector<int32_t> draws = DrawsFrom(1, 37);
    SetUpCastOn(640, 480, 1);
    // Four draws per slot, nothing more.
    EXPECT_EQ(NextRandom(), draws[36]);

    for (int j = 0; j < kSlotCount; ++j) {
        SCOPED_TRACE(j);
        const CharacterSlot& slot = scene->slots[j];
        // Slot 0 holds placement 4 (y -164), slot 1 placement 5 (y -128), and so on down to
        // placement 1 (y 248).
        const Placement& placed = kSeedOnePlacements[kSortedPlacement[j]];
        // The first slot after the sort is moved to the centred height, while its eraseY keeps the
        // drawn -164. The slots are not sorted again: slot 0 at 130 stays ahead of slot 1 at -128.
        EXPECT_EQ(slot.y, j == 0 ? 130 : placed.y);
        EXPECT_EQ(slot.eraseY, placed.y);
        EXPECT_EQ(slot.movingLeft, placed.movingLeft);
        EXPECT_EQ(slot.frameIndex, placed.frameIndex);
        // Each character starts just outside the scene: at the right edge when moving left, one
        // sprite width before the left edge otherwise. The erase box is the nearest one inside.
        EXPECT_EQ(slot.x, placed.movingLeft ? 640 : -170);
        EXPECT_EQ(slot.eraseX, placed.movingLeft ? 470 : 0);
        EXPECT_EQ(slot.sequence, &scene->walkSequence);
        EXPECT_EQ(slot.sequence->frameCount, 12u);
        EXPECT_EQ(slot.countdown, 2);
        EXPECT_EQ(slot.speed, 8);
        EXPECT_EQ(slot.walkSinceTrip, 0);
        EXPECT_EQ(slot.walkSinceSpell, 0);
        // The delay goes by sorted position, not by the order of placement.
        EXPECT_EQ(slot.startDelay, 10 * j);
    }
}

TEST_F(CastSetUp, CentredSlotFollowsTheSceneHeight) {
    SetUpCastOn(800, 600, 1);
    // 120 more rows move the centred slot down by half of that, from 130 to 190.
    EXPECT_EQ(scene->slots[0].y, 190);
    SetUpCastOn(640, 480, 1);
    EXPECT_EQ(scene->slots[0].y, 130);
}

TEST_F(CastSetUp, DurationTablesHoldTheRhythm) {
    SetUpCastOn(640, 480, 1);
    const uint8_t walk[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const uint8_t trip[11] = {1, 1, 3, 5, 10, 1, 20, 1, 1, 1, 20};
    const uint8_t spell[15] = {8, 2, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Copied into vectors because comparing the arrays themselves would compare their addresses.
    EXPECT_EQ(std::vector<uint8_t>(walk, walk + 12),
              std::vector<uint8_t>(scene->walkSequence.durations, scene->walkSequence.durations + 12));
    EXPECT_EQ(std::vector<uint8_t>(trip, trip + 11),
              std::vector<uint8_t>(scene->tripSequence.durations, scene->tripSequence.durations + 11));
    EXPECT_EQ(std::vector<uint8_t>(spell, spell + 15),
              std::vector<uint8_t>(scene->spellSequence.durations, scene->spellSequence.durations + 15));
}

class SortSlots : public CastFixture {
protected:
    void SetUp() override { MakeScene(640, 480); }
    // Marks each slot with its starting index in x and gives it a height.
    void SetHeights(const std::vector<int32_t>& heights) {
        for (int i = 0; i < kSlotCount; ++i) {
            // The sort does not order by x, so it serves as a tag showing where each slot came
            // from. It is set anew for each case, since the sort before has moved the tags.
            scene->slots[i].x = i;
            scene->slots[i].y = heights[size_t(i)];
        }
    }
    std::vector<int32_t> OrderByStartingIndex() const {
        std::vector<int32_t> order;
        for (const CharacterSlot& slot : scene->slots) order.push_back(slot.x);
        return order;
    }
};

struct SortCase {
    const char* name;
    std::vector<int32_t> heights;
    std::vector<int32_t> order;  // starting index of the slot now at each index
};

TEST_F(SortSlots, OrdersAllNineBySignedHeightWithoutExchangingEquals) {
    // In the first case slots 0 and 2 change places, which leaves slot 0 behind its equal, slot 1:
    // the order is 2, 1, 0, where a stable sort would give 2, 0, 1. The signed case puts -188
    // first; compared as unsigned, the negative heights would come last.
    const SortCase cases[] = {
        {"an exchange carries a slot past its equal", {5, 5, 1, 100, 101, 102, 103, 104, 105},
         {2, 1, 0, 3, 4, 5, 6, 7, 8}},
        {"equals in order stay", {5, 5, 7, 7, 7, 100, 101, 102, 103}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"signed heights", {300, -4, 12, -188, 291, 0, -100, 44, 13}, {3, 6, 1, 5, 2, 8, 7, 4, 0}},
        {"reversed", {9, 8, 7, 6, 5, 4, 3, 2, 1}, {8, 7, 6, 5, 4, 3, 2, 1, 0}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetHeights(c.heights);
        SortSlotsByY(*scene);
        EXPECT_EQ(OrderByStartingIndex(), c.order);
    }
}

TEST_F(SortSlots, MovesWholeRecords) {
    SetHeights({9, 8, 7, 6, 5, 4, 3, 2, 1});
    // A second tag in another field. After the reversal slot 0 must hold both x 8 and 1008; they
    // would disagree if the sort moved only some of the fields.
    for (int i = 0; i < kSlotCount; ++i) scene->slots[i].walkSinceSpell = 1000 + i;
    SortSlotsByY(*scene);
    for (int i = 0; i < kSlotCount; ++i) EXPECT_EQ(scene->slots[i].walkSinceSpell - 1000, scene->slots[i].x);
}

}  // namespace
}  // namespace animtest
