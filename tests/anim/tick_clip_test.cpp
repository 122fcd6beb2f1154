// Where the tick draws sprites and stamps marks near the scene's edges, and
// how it mirrors them for characters walking right.
#include <algorithm>

#include "cast_fixture.h"

namespace animtest {
namespace {

struct Placement {
    int32_t x, y, movingLeft;
};

class TickClip : public CastFixture {
protected:
    void SetUp() override { MakeScene(640, 480); }

    // Replaces a picture of the scene with a new one, releasing the old.
    void Replace(DibImage*& slot, DibImage* image) {
        DibDestroy(slot);
        slot = image;
        PreparePicturesAgain();
    }

    // The picture pixel that lands at scene (sx, sy) for a box at (x, y), or
    // -1 outside the picture.
    static int32_t PictureColumn(const Placement& p, int32_t sx) {
        const int32_t column = sx - p.x;
        if (column < 0 || column >= kSpriteWidth) return -1;
        return p.movingLeft ? column : kSpriteWidth - 1 - column;
    }
};

const Placement kPlacements[] = {
    {200, 100, 1},  {200, 100, 0}, {-100, 50, 1}, {-169, 50, 1}, {560, 50, 1}, {639, 50, 0},
    {200, -188, 1}, {200, 400, 1}, {200, 261, 1}, {-60, -30, 0}, {600, 300, 0}, {470, 479, 1},
};

TEST_F(TickClip, SpriteShowsExactlyItsPartInsideTheScene) {
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << (p.movingLeft ? " left" : " right"));
        MakeScene(640, 480);
        Replace(scene->walkSequence.frames[0], MakeRuler(kSpriteWidth, kSpriteHeight));
        scene->slots[0] = WalkingSlot(p.x, p.y, p.movingLeft);
        Tick();
        EXPECT_TRUE(ImageMatches(scene->sceneImage, [p](int32_t x, int32_t y) {
            const int32_t column = PictureColumn(p, x);
            const int32_t row = y - p.y;
            if (column < 0 || row < 0 || row >= kSpriteHeight) return BackgroundAt(x, y);
            return RulerAt(column, row);
        }));
        ReleaseScene();
    }
}

const Placement kMarkPlacements[] = {
    {200, 100, 1}, {200, 100, 0}, {200, 300, 1}, {200, 264, 1}, {200, -188, 1},
    {-100, 100, 0}, {600, 200, 1}, {-169, 322, 1}, {639, 0, 0},
};

// The mark lies 157 rows below the box's top, cut like the sprite, and is
// stamped into the scene and the clean background alike.
TEST_F(TickClip, MarkShowsExactlyItsPartInsideTheScene) {
    for (const Placement& p : kMarkPlacements) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << (p.movingLeft ? " left" : " right"));
        MakeScene(640, 480);
        Replace(scene->groundMark, MakeRuler(kSpriteWidth, kMarkHeight));
        CharacterSlot slot = WalkingSlot(p.x, p.y, p.movingLeft);
        slot.sequence = &scene->spellSequence;
        slot.frameIndex = 5;
        scene->slots[0] = slot;
        Tick();
        auto expected = [p](int32_t x, int32_t y) {
            const int32_t column = PictureColumn(p, x);
            const int32_t row = y - (p.y + kMarkOffset);
            if (column < 0 || row < 0 || row >= kMarkHeight) return BackgroundAt(x, y);
            return RulerAt(column, row);
        };
        EXPECT_TRUE(ImageMatches(scene->cleanBackground, expected));
        // The sprite's opaque band lies above the mark, so the scene shows
        // the same below the band.
        const PixelView shown(scene->sceneImage);
        EXPECT_TRUE(ImageMatches(scene->sceneImage, [&](int32_t x, int32_t y) {
            const bool inBand = PictureColumn(p, x) >= 0 && y >= p.y && y < p.y + kBandRows;
            return inBand ? *shown.At(x, y) : expected(x, y);
        }));
        ReleaseScene();
    }
}

TEST_F(TickClip, MarkLiesUnderTheFrontOfTheCharacter) {
    for (int32_t movingLeft : {1, 0}) {
        SCOPED_TRACE(movingLeft);
        MakeScene(640, 480);
        CharacterSlot slot = WalkingSlot(200, 100, movingLeft);
        slot.sequence = &scene->spellSequence;
        slot.frameIndex = 5;
        scene->slots[0] = slot;
        Tick();
        const bool mirrored = movingLeft == 0;
        EXPECT_TRUE(MarkBlockShownAt(scene->cleanBackground, 200, 257, mirrored));
        EXPECT_FALSE(MarkBlockShownAt(scene->cleanBackground, 200, 257, !mirrored));
        // The frame turns with the mark: the stored left columns face her way.
        EXPECT_EQ(*PixelView(scene->sceneImage).At(mirrored ? 365 : 205, 150), kFacingCode);
        ReleaseScene();
    }
}

// The full-screen scene is 24-bit: indices are drawn in the frame's colours.
TEST_F(TickClip, TrueColorSceneTakesSpriteAndMarkColors) {
    MakeScene(1920, 1080, 24);
    CharacterSlot slot = WalkingSlot(1000, 500, 0);
    slot.sequence = &scene->spellSequence;
    slot.frameIndex = 5;
    scene->slots[0] = slot;
    Tick();
    PixelView shown(scene->sceneImage);
    PixelView clean(scene->cleanBackground);
    const BYTE* sprite = shown.At(1085, 550);
    EXPECT_EQ(sprite[0], kSpellCode + 5);
    EXPECT_EQ(sprite[1], kSpellCode + 5);
    EXPECT_EQ(sprite[2], kSpellCode + 5);
    // Mirrored block: columns 100-159 of the box, rows 10-48 of the mark.
    for (const PixelView* view : {&shown, &clean}) {
        const BYTE* mark = view->At(1000 + 130, 500 + 157 + 30);
        EXPECT_EQ(mark[0] + mark[1] + mark[2], 0);
        const BYTE* beside = view->At(1000 + 30, 500 + 157 + 30);
        EXPECT_EQ(beside[0], BackgroundAt(1030, 687));
        EXPECT_EQ(beside[2], BYTE(BackgroundAt(1030, 687) + 180));
    }
}

}  // namespace
}  // namespace animtest
