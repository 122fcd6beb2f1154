// Which monitors get a scene of their own, from the list the system gives
// (EnumDisplayMonitors on Windows, RandR or Xinerama on X), and when the one
// window over the whole screen does instead; and the seeds of windows that
// start together.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "saver/instance_seed.h"
#include "saver/monitor_scenes.h"

namespace {

MonitorScene Monitor(LONG left, LONG top, LONG width, LONG height, bool primary = false) {
    MonitorScene monitor;
    monitor.rect = RECT{left, top, left + width, top + height};
    monitor.primary = primary;
    return monitor;
}

struct ArrangeCase {
    std::string name;
    std::vector<MonitorScene> listed;
    std::vector<RECT> kept;  // in order
};

class ArrangeMonitorScenesTest : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(ArrangeMonitorScenesTest, KeepsEachMonitorThatShowsAPictureOfItsOwnPrimaryFirst) {
    const std::vector<MonitorScene> kept = ArrangeMonitorScenes(GetParam().listed);
    ASSERT_EQ(kept.size(), GetParam().kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        const RECT& want = GetParam().kept[i];
        EXPECT_EQ(kept[i].rect.left, want.left) << i;
        EXPECT_EQ(kept[i].rect.top, want.top) << i;
        EXPECT_EQ(kept[i].rect.right, want.right) << i;
        EXPECT_EQ(kept[i].rect.bottom, want.bottom) << i;
    }
}

std::vector<MonitorScene> ManyMonitors(int count) {
    std::vector<MonitorScene> listed;
    for (int i = 0; i < count; ++i) listed.push_back(Monitor(i * 800, 0, 800, 600, i == 0));
    return listed;
}

std::vector<RECT> FirstRects(int count) {
    std::vector<RECT> rects;
    for (int i = 0; i < count; ++i) rects.push_back(RECT{i * 800, 0, i * 800 + 800, 600});
    return rects;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ArrangeMonitorScenesTest,
    ::testing::Values(
        ArrangeCase{"OneMonitor", {Monitor(0, 0, 1920, 1080, true)}, {RECT{0, 0, 1920, 1080}}},
        ArrangeCase{"PrimaryListedSecond",
                    {Monitor(1920, 0, 1920, 1080), Monitor(0, 0, 1920, 1080, true)},
                    {RECT{0, 0, 1920, 1080}, RECT{1920, 0, 3840, 1080}}},
        ArrangeCase{"UnequalSizes",
                    {Monitor(0, 0, 2560, 1440, true), Monitor(2560, 0, 1920, 1080)},
                    {RECT{0, 0, 2560, 1440}, RECT{2560, 0, 4480, 1080}}},
        // Windows puts a monitor left of or above the primary at negative coordinates.
        ArrangeCase{"LeftOfThePrimary",
                    {Monitor(0, 0, 1920, 1080, true), Monitor(-1280, -200, 1280, 1024)},
                    {RECT{0, 0, 1920, 1080}, RECT{-1280, -200, 0, 824}}},
        // Two outputs showing the same picture.
        ArrangeCase{"ClonesCountOnce",
                    {Monitor(0, 0, 1920, 1080, true), Monitor(0, 0, 1920, 1080)},
                    {RECT{0, 0, 1920, 1080}}},
        ArrangeCase{"ClonesWithoutAPrimaryKeepTheFirst",
                    {Monitor(0, 0, 1024, 768), Monitor(0, 0, 1024, 768), Monitor(1024, 0, 800, 600)},
                    {RECT{0, 0, 1024, 768}, RECT{1024, 0, 1824, 600}}},
        // A smaller mode cloning the top-left part of a larger one.
        ArrangeCase{"InsideAnotherCountsAsThatOne",
                    {Monitor(0, 0, 800, 600, true), Monitor(0, 0, 1024, 768)},
                    {RECT{0, 0, 1024, 768}}},
        ArrangeCase{"EmptyMonitorsGetNoScene",
                    {Monitor(0, 0, 0, 1080), Monitor(0, 0, 1920, 1080, true), Monitor(1920, 0, 1920, 0)},
                    {RECT{0, 0, 1920, 1080}}},
        ArrangeCase{"NoMonitors", {}, {}},
        ArrangeCase{"AtMostSixteen", ManyMonitors(20), FirstRects(int(kMaxMonitorScenes))}),
    [](const ::testing::TestParamInfo<ArrangeCase>& info) { return info.param.name; });

TEST(OneScreenWindow, CoversOnlyASingleMonitorTheScreensSizeAtTheOrigin) {
    EXPECT_TRUE(OneScreenWindowCovers({Monitor(0, 0, 1920, 1080, true)}, 1920, 1080));
    // Without any monitor listed the screen is all there is.
    EXPECT_TRUE(OneScreenWindowCovers({}, 1920, 1080));
    EXPECT_FALSE(OneScreenWindowCovers({Monitor(0, 0, 1920, 1080, true)}, 1920, 1200));
    EXPECT_FALSE(OneScreenWindowCovers({Monitor(100, 0, 1920, 1080, true)}, 2020, 1080));
    EXPECT_FALSE(OneScreenWindowCovers({Monitor(0, 0, 1920, 1080, true), Monitor(1920, 0, 1920, 1080)}, 3840, 1080));
}

TEST(InstanceSeed, TheOnlyWindowTakesTheClocksSeconds) {
    EXPECT_EQ(InstanceSeed(1767000000u, 0), 1767000000u);
    EXPECT_EQ(InstanceSeed(0, 0), 0u);
}

TEST(InstanceSeed, WindowsStartedInTheSameSecondAndMillisecondGetSeedsOfTheirOwn) {
    std::set<uint32_t> seeds;
    for (uint64_t identity = 1; identity <= 64; ++identity) {
        uint32_t salt = InstanceSalt(identity, 5000);
        EXPECT_NE(salt, 0u);
        seeds.insert(InstanceSeed(1767000000u, salt));
    }
    EXPECT_EQ(seeds.size(), 64u);
    // And the same identity a millisecond later.
    EXPECT_NE(InstanceSeed(1767000000u, InstanceSalt(1, 5000)), InstanceSeed(1767000000u, InstanceSalt(1, 5001)));
    // The next second moves every window's seed.
    EXPECT_NE(InstanceSeed(1767000000u, InstanceSalt(1, 5000)), InstanceSeed(1767000001u, InstanceSalt(1, 5000)));
}

}  // namespace
