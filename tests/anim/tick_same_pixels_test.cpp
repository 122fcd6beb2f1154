// The tick redraws only what changed; this holds it to the plain tick that
// erases and redraws every box. Both run side by side from the same seed on
// scenes of their own, and after every tick the slots, the generator, the
// scene image and the clean background (pixels and colour tables) must be
// the same, and every scene pixel that changed must lie in a box the tick
// reported for repainting. Built twice: with runs of 2,000 ticks in the
// quick test set, and with LUMO_SAME_PIXELS_LONG as the soak label's long
// runs of that many ticks (20,000; fewer under the sanitizers), which repeat
// the scenes alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "anim/animation_tick.h"
#include "anim/cast.h"
#include "anim/random.h"
#include "capture/scene_background.h"
#include "reference_tick.h"
#include "scene_compare.h"

namespace animtest {
namespace {

#ifdef LUMO_SAME_PIXELS_LONG
constexpr int kTicks = LUMO_SAME_PIXELS_LONG;
#else
constexpr int kTicks = 2000;
#endif

// Where `now` differs from `before` inside `looked` but outside every
// reported box, as "x, y", or empty when nowhere.
std::string ChangeOutside(const DibImage* now, const DibImage* before, const ChangedBoxes& reported,
                          const ChangedBoxes& looked) {
    const ImageBytes x = BytesOf(now), y = BytesOf(before);
    const size_t pixelBytes = x.colorTable ? 1 : 3;
    const int32_t width = int32_t(x.rowBytes / pixelBytes);
    std::vector<std::pair<int32_t, int32_t>> spans;  // reported columns of one row
    for (int b = 0; b < looked.count; ++b) {
        const RECT& area = looked.boxes[b];
        const int32_t left = std::max<int32_t>(area.left, 0), right = std::min<int32_t>(area.right, width);
        for (int32_t row = std::max<int32_t>(area.top, 0); row < std::min<int32_t>(area.bottom, x.height); ++row) {
            const size_t at = size_t(x.height - 1 - row) * x.stride;
            spans.clear();
            for (int i = 0; i < reported.count; ++i) {
                const RECT& box = reported.boxes[i];
                if (row >= box.top && row < box.bottom) spans.emplace_back(box.left, box.right);
            }
            std::sort(spans.begin(), spans.end());
            spans.emplace_back(right, right);
            int32_t column = left;  // the first column not yet checked or covered
            for (const auto& [spanLeft, spanRight] : spans) {
                const int32_t gapEnd = std::clamp(spanLeft, column, right);
                const size_t gapAt = at + size_t(column) * pixelBytes;
                if (memcmp(x.pixels + gapAt, y.pixels + gapAt, size_t(gapEnd - column) * pixelBytes) != 0) {
                    for (int32_t c = column;; ++c) {
                        const size_t offset = at + size_t(c) * pixelBytes;
                        if (memcmp(x.pixels + offset, y.pixels + offset, pixelBytes) != 0)
                            return std::to_string(c) + ", " + std::to_string(row);
                    }
                }
                column = std::max(column, std::min(spanRight, right));
            }
        }
    }
    return "";
}

// Copies the reported boxes of `from` into `to`, so that `to` follows the
// scene as the screen would.
void CopyBoxes(DibImage* to, const DibImage* from, const ChangedBoxes& changed) {
    RECT whole;
    DibGetSize(const_cast<DibImage*>(from), &whole);
    for (int i = 0; i < changed.count; ++i) {
        RECT box = changed.boxes[i];
        box.left = std::max<LONG>(box.left, 0);
        box.top = std::max<LONG>(box.top, 0);
        box.right = std::min<LONG>(box.right, whole.right);
        box.bottom = std::min<LONG>(box.bottom, whole.bottom);
        if (box.right > box.left && box.bottom > box.top)
            DibBlit(to, const_cast<DibImage*>(from), box.left, box.top, &box, kKeyOff);
    }
}

struct RunTally {
    int ticksWithoutChange = 0;
    int spellMarks = 0;
    int respawns = 0;
    uint64_t reportedArea = 0;
    uint64_t referenceArea = 0;
};

uint64_t AreaOf(const ChangedBoxes& changed, int32_t width, int32_t height) {
    uint64_t area = 0;
    for (int i = 0; i < changed.count; ++i) {
        const RECT& b = changed.boxes[i];
        const int64_t w = std::min<int64_t>(b.right, width) - std::max<int64_t>(b.left, 0);
        const int64_t h = std::min<int64_t>(b.bottom, height) - std::max<int64_t>(b.top, 0);
        if (w > 0 && h > 0) area += uint64_t(w * h);
    }
    return area;
}

class TickSamePixels : public ::testing::TestWithParam<SceneCase> {};

TEST_P(TickSamePixels, EveryTickLeavesWhatTheFullRedrawLeaves) {
    const SceneCase& c = GetParam();
    auto fast = MakeScene(c);
    auto plain = MakeScene(c);
    ASSERT_TRUE(fast->sceneImage && fast->cleanBackground && fast->walkSequence.frames[0] && fast->groundMark);
    ASSERT_TRUE(plain->sceneImage && plain->cleanBackground);
    // What the screen shows: the scene as of each repaint of the fast tick.
    std::unique_ptr<OwnedScene> shown = std::make_unique<OwnedScene>();
    shown->sceneImage = DibCreate(c.width, c.height, c.bitCount == 24);
    DibCopy(shown->sceneImage, fast->sceneImage, 0, 0, kKeyOff);
    ASSERT_EQ(FirstDifference(shown->sceneImage, fast->sceneImage), -1);

    RunTally tally;
    SeedRandom(c.seed * 7 + 1);
    for (int tick = 1; tick <= c.ticks; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        const uint32_t stateBefore = RandomState();
        CharacterSlot slotsBefore[kSlotCount];
        memcpy(static_cast<void*>(slotsBefore), fast->slots, sizeof(slotsBefore));

        ChangedBoxes fastBoxes, plainBoxes;
        AdvanceScene(*fast, fastBoxes);
        const uint32_t stateAfter = RandomState();
        SeedRandom(stateBefore);
        ReferenceAdvanceScene(*plain, plainBoxes);
        ASSERT_EQ(RandomState(), stateAfter);
        ASSERT_TRUE(SameSlots(*fast, *plain));

        ASSERT_EQ(FirstDifference(fast->sceneImage, plain->sceneImage), -1) << "scene image";
        // Both scenes were alike before the tick, and the plain tick writes
        // only inside the boxes it reports; so outside those the fast scene
        // kept its pixels, and inside them each pixel it changed must lie
        // in a box it reported itself.
        const std::string outside = ChangeOutside(fast->sceneImage, shown->sceneImage, fastBoxes, plainBoxes);
        ASSERT_EQ(outside, "") << "a pixel changed outside the reported boxes";
        ASSERT_EQ(FirstDifference(fast->cleanBackground, plain->cleanBackground), -1) << "clean background";
        // A new colour table changes every pixel shown: then all the plain tick repaints is repainted.
        if (BytesOf(shown->sceneImage).colorTable &&
            memcmp(BytesOf(shown->sceneImage).colorTable, BytesOf(fast->sceneImage).colorTable, 1024) != 0) {
            ASSERT_EQ(fastBoxes.count, plainBoxes.count);
            for (int i = 0; i < fastBoxes.count; ++i)
                ASSERT_EQ(memcmp(&fastBoxes.boxes[i], &plainBoxes.boxes[i], sizeof(RECT)), 0);
            DibCopyColorTable(shown->sceneImage, fast->sceneImage);
        }
        CopyBoxes(shown->sceneImage, fast->sceneImage, fastBoxes);

        if (fastBoxes.count == 0) ++tally.ticksWithoutChange;
        for (int i = 0; i < kSlotCount; ++i) {
            if (slotsBefore[i].sequence == &fast->spellSequence && slotsBefore[i].frameIndex == 5) ++tally.spellMarks;
        }
        tally.reportedArea += AreaOf(fastBoxes, c.width, c.height);
        tally.referenceArea += AreaOf(plainBoxes, c.width, c.height);
    }
    // The run went through what matters, and the skipping did skip.
    EXPECT_GT(tally.spellMarks, 0);
    EXPECT_GT(tally.ticksWithoutChange, c.ticks / 3);
    EXPECT_LT(tally.reportedArea, tally.referenceArea / 2);
}

#ifndef LUMO_SAME_PIXELS_LONG
// With the skipping turned off, as benchmarks do, every tick erases, draws
// and reports every box as the plain tick does.
TEST(TickWithoutSkipping, ReportsEveryBoxThePlainTickReports) {
    const SceneCase c{"", 640, 480, 8, 9, 31, 2000};
    auto fast = MakeScene(c);
    auto plain = MakeScene(c);
    ASSERT_TRUE(fast->sceneImage && plain->sceneImage && fast->walkSequence.frames[0]);
    SetUnchangedPicturesSkipped(false);
    for (int tick = 1; tick <= c.ticks; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        const uint32_t stateBefore = RandomState();
        ChangedBoxes fastBoxes, plainBoxes;
        AdvanceScene(*fast, fastBoxes);
        SeedRandom(stateBefore);
        ReferenceAdvanceScene(*plain, plainBoxes);
        ASSERT_EQ(fastBoxes.count, plainBoxes.count);
        for (int i = 0; i < fastBoxes.count; ++i)
            ASSERT_EQ(memcmp(&fastBoxes.boxes[i], &plainBoxes.boxes[i], sizeof(RECT)), 0) << "box " << i;
        ASSERT_EQ(FirstDifference(fast->sceneImage, plain->sceneImage), -1);
    }
    SetUnchangedPicturesSkipped(true);
}
#endif

const SceneCase kSceneCases[] = {
    {"FullScreen1080p", 1920, 1080, 24, 9, 20261224, kTicks},
    {"Preview8Bit", 640, 480, 8, 9, 1102, kTicks},
    {"PreviewFourCharacters", 640, 480, 8, 4, 77, kTicks},
    // At times nobody draws (a slot re-sorted in waits), and the scene takes
    // the clean background's colour table.
    {"PreviewOneCharacter", 640, 480, 8, 1, 5, kTicks},
};

#ifdef LUMO_SAME_PIXELS_LONG
#define LUMO_SAME_PIXELS_RUNS LongRuns
#else
#define LUMO_SAME_PIXELS_RUNS Scenes
#endif
INSTANTIATE_TEST_SUITE_P(LUMO_SAME_PIXELS_RUNS, TickSamePixels, ::testing::ValuesIn(kSceneCases),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

}  // namespace
}  // namespace animtest
