// The characters' scale on a monitor: from its density and size, or as the
// user named it, and never so large that a character leaves no scene.
#include <gtest/gtest.h>

#include <string>

#include "saver/character_scale.h"

namespace {

struct ScaleCase {
    const char* name;
    int requested;  // 0: automatic
    int32_t width, height;
    int pixelsPerInch;  // 0: unknown
    int scale;
};

class CharacterScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CharacterScaleTest, FollowsTheMonitorUnlessTheUserNamedOne) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(CharacterScaleFor(c.requested, c.width, c.height, c.pixelsPerInch), c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, CharacterScaleTest,
    ::testing::Values(
        // A monitor of normal size, up to 2560 pixels, stays at 1, however dense.
        ScaleCase{"FullHdLaptop", 0, 1920, 1080, 157, 1}, ScaleCase{"QhdLaptop", 0, 2560, 1600, 227, 1},
        ScaleCase{"PortraitQhd", 0, 1440, 2560, 0, 1},
        // Up to 144 pixels per inch stays at 1, whatever the size.
        ScaleCase{"Wide4kTelevision", 0, 3840, 2160, 80, 1}, ScaleCase{"Uhd32InchAt144", 0, 3840, 2160, 144, 1},
        ScaleCase{"UhdAt145", 0, 3840, 2160, 145, 2}, ScaleCase{"Uhd27Inch", 0, 3840, 2160, 163, 2},
        ScaleCase{"Uhd14Inch", 0, 3840, 2160, 315, 2}, ScaleCase{"JustPast2560", 0, 2561, 1600, 200, 2},
        // Windows at 200% (192 DPI) on a 5K and a 6K monitor.
        ScaleCase{"FiveK", 0, 5120, 2880, 192, 2}, ScaleCase{"SixK", 0, 6016, 3384, 192, 3},
        ScaleCase{"From5760", 0, 5760, 3240, 0, 3}, ScaleCase{"EightK", 0, 7680, 4320, 0, 3},
        // A density nobody reported: the pixels decide.
        ScaleCase{"UhdUnknownDensity", 0, 3840, 2160, 0, 2},
        // The user's choice wins, up to 4.
        ScaleCase{"NamedOneOn4k", 1, 3840, 2160, 300, 1}, ScaleCase{"NamedThreeOnFullHd", 3, 1920, 1080, 96, 3},
        ScaleCase{"NamedFour", 4, 1920, 1080, 96, 4}, ScaleCase{"NamedTooLarge", 9, 1920, 1080, 96, 4}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(ScaleThatFits, ShrinksUntilACharacterFitsTheScene) {
    EXPECT_EQ(ScaleThatFits(4, 1920, 1080), 4);  // 480 x 270: a character fits
    EXPECT_EQ(ScaleThatFits(4, 640, 480), 2);    // 320 x 240 at 2; 213 x 160 at 3 is too low
    EXPECT_EQ(ScaleThatFits(2, 300, 600), 1);    // 150 columns at 2: too narrow
    EXPECT_EQ(ScaleThatFits(3, 100, 100), 1);    // never below 1
    EXPECT_EQ(ScaleThatFits(0, 3840, 2160), 1);
    EXPECT_EQ(ScaleThatFits(7, 3840, 2160), 4);
}

}  // namespace
