// The program's timer path held to the plain tick at every 32 ms instant.
// The timer path is the one the saver takes: after a tick that changes the
// picture the look ahead says how many of the next change nothing, the
// timer is told, and the thread sleeps until the first tick that is not one
// of them, where the timer hands out every tick it slept through, in order,
// and then that one. The platform's own timer does the sleeping and the
// handing out, on a clock this test moves. The reference runs the plain
// tick at every instant. At each instant the picture must be the
// reference's; and the slots, the generator and the marks must be what an
// end at that instant leaves, after the ticks due by then (which must all
// change nothing) have run as the end runs them.
#include <gtest/gtest.h>

#include <vector>

#include "anim/animation_tick.h"
#include "anim/quiet_ticks.h"
#include "anim/random.h"
#include "platform/quiet_ticks.h"
#include "reference_tick.h"
#include "scene_compare.h"
// The layer's timer works on a clock it is given; after the C++ headers (Xlib's macros).
#include "platform/linux/testing.h"

// Built twice: 2,000 ticks of each scene in the quick test set, and
// 20,000 under the soak label, named apart.
#ifndef LUMO_QUIET_TICKS
#define LUMO_QUIET_TICKS 2000
#define LUMO_QUIET_RUN Scenes
#endif

namespace animtest {
namespace {

constexpr uint64_t kTickMicros = 32000;
constexpr int kLookahead = 250;  // as the saver window looks

// The scene's own state besides its images, as the look ahead keeps it.
struct CastState {
    CharacterSlot slots[kSlotCount];
    TickPictures lastPictures;
    bool lastPicturesKnown;
    uint32_t random;
};

CastState Save(const SaverScene& scene) {
    CastState state{};
    std::copy(std::begin(scene.slots), std::end(scene.slots), std::begin(state.slots));
    state.lastPictures = scene.lastPictures;
    state.lastPicturesKnown = scene.lastPicturesKnown;
    state.random = RandomState();
    return state;
}

void Restore(SaverScene& scene, const CastState& state) {
    std::copy(std::begin(state.slots), std::end(state.slots), std::begin(scene.slots));
    scene.lastPictures = state.lastPictures;
    scene.lastPicturesKnown = state.lastPicturesKnown;
    SeedRandom(state.random);
}

// The saver's timer path: its tick, then, after one that changed the
// picture, the quiet ticks ahead told to the timer.
struct TimerPath {
    SaverScene& scene;
    UINT_PTR timer;
    int promised = 0;
    int ticksRun = 0;

    void Tick() {
        ChangedBoxes changed;
        AdvanceScene(scene, changed);
        ++ticksRun;
        if (promised > 0 && changed.count == 0) {
            --promised;
            return;
        }
        ASSERT_EQ(promised, 0) << "a tick promised quiet changed the picture";
        promised = QuietTicksAhead(scene, kLookahead);
        ASSERT_TRUE(SetQuietTicks(nullptr, timer, UINT(promised)));
    }
};

struct RunTally {
    int wakes = 0;
    int longestSleep = 0;  // ticks
    int ends = 0;          // instants checked inside a sleep
};

class QuietTicksSameAsEveryTick : public ::testing::TestWithParam<SceneCase> {};

TEST_P(QuietTicksSameAsEveryTick, AtEveryInstantThePictureAndWhatAnEndLeavesAreThePlainTicks) {
    const SceneCase& c = GetParam();
    auto timed = MakeScene(c);
    auto plain = MakeScene(c);
    ASSERT_TRUE(timed->sceneImage && timed->cleanBackground && timed->walkSequence.frames[0]);
    ASSERT_TRUE(plain->sceneImage && plain->cleanBackground);
    SeedRandom(c.seed * 7 + 1);
    uint32_t timedRandom = RandomState(), plainRandom = RandomState();

    const UINT_PTR timer = SetTimer(nullptr, 0, 32, nullptr);
    ASSERT_NE(timer, UINT_PTR(0));
    uint64_t firstTick = 0;
    ASSERT_TRUE(lumo::NextTimerDue(&firstTick));
    TimerPath path{*timed, timer};
    RunTally tally;
    int lastWake = 0;

    for (int tick = 1; tick <= c.ticks; ++tick) {
        SCOPED_TRACE(testing::Message() << "instant " << tick);
        const uint64_t now = firstTick + uint64_t(tick - 1) * kTickMicros;
        SeedRandom(plainRandom);
        ChangedBoxes plainBoxes;
        ReferenceAdvanceScene(*plain, plainBoxes);
        plainRandom = RandomState();

        // The thread wakes when the timer's wait ends, and runs what it is handed.
        uint64_t wake = 0;
        ASSERT_TRUE(lumo::NextTimerDue(&wake));
        SeedRandom(timedRandom);
        if (wake <= now) {
            ++tally.wakes;
            tally.longestSleep = std::max(tally.longestSleep, tick - lastWake - 1);
            lastWake = tick;
            MSG msg;
            while (lumo::TakeOwedTick(now, nullptr, &msg, true) || lumo::TakeDueTimer(now, nullptr, &msg, true)) {
                ASSERT_EQ(msg.message, UINT(WM_TIMER));
                path.Tick();
                if (HasFatalFailure()) return;
            }
            ASSERT_EQ(path.ticksRun, tick);
        }
        timedRandom = RandomState();

        // The screen shows what the timed scene holds: the reference's picture.
        ASSERT_EQ(FirstDifference(timed->sceneImage, plain->sceneImage), -1) << "picture";

        // An end now: the ticks due by now run first, and change nothing.
        const CastState asSlept = Save(*timed);
        const std::vector<lumo::Timer> timers = lumo::Windows().timers;
        MSG msg;
        int owed = 0;
        while (lumo::TakeOwedTick(now, nullptr, &msg, true)) {
            ChangedBoxes changed;
            AdvanceScene(*timed, changed);
            ASSERT_EQ(changed.count, 0) << "an owed tick changed the picture";
            ++owed;
        }
        ASSERT_EQ(path.ticksRun + owed, tick) << "ticks due by now left out, or one not yet due run";
        if (owed > 0) ++tally.ends;
        ASSERT_TRUE(SameSlots(*timed, *plain));
        ASSERT_EQ(RandomState(), plainRandom) << "generator";
        ASSERT_EQ(FirstDifference(timed->cleanBackground, plain->cleanBackground), -1) << "marks";
        ASSERT_EQ(FirstDifference(timed->sceneImage, plain->sceneImage), -1) << "picture after the end's ticks";
        lumo::Windows().timers = timers;
        Restore(*timed, asSlept);
    }
    KillTimer(nullptr, timer);
    // The thread slept through ticks, some of them long stretches, and ends
    // inside a sleep were checked.
    EXPECT_LT(tally.wakes, c.ticks * 6 / 10);
    EXPECT_GT(tally.longestSleep, 2);
    EXPECT_GT(tally.ends, c.ticks / 4);
}

const SceneCase kSceneCases[] = {
    {"FullScreen1080p", 1920, 1080, 24, 9, 20261229, LUMO_QUIET_TICKS},
    {"Preview8Bit", 640, 480, 8, 9, 1102, LUMO_QUIET_TICKS},
    // Long stretches with nothing to draw, and re-sorts that wake new slots.
    {"PreviewOneCharacter", 640, 480, 8, 1, 5, LUMO_QUIET_TICKS},
};

INSTANTIATE_TEST_SUITE_P(LUMO_QUIET_RUN, QuietTicksSameAsEveryTick, ::testing::ValuesIn(kSceneCases),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return info.param.name; });

}  // namespace
}  // namespace animtest
