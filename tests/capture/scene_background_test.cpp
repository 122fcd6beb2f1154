// The scene image and clean background of a saver window, over screens of
// every depth simulated in memory.
#include <vector>

#include "capture/scene_background.h"
#include "saver/saver_wnd.h"
#include "scene_test_support.h"

using namespace capture_test;

namespace {

// Runs PrepareSceneBackground over simulated screens and checks the two images it leaves in the
// window, the scene and the clean background. A test that needs a screen sets it up before the
// call. A host window selects the fixed preview scene; without one, the screen's depth decides
// between a 24-bit copy of the desktop and an 8-bit scene filled with one index. Some tests then
// hand a sprite frame to AdoptSpriteColors, which recolours an 8-bit scene and leaves the clean
// background's table alone.
const ::testing::Environment* const kNoDisplay = ::testing::AddGlobalTestEnvironment(new NoDisplayEnvironment);

// Red follows x and green follows y, so a shifted, mirrored or skewed copy gives wrong colours.
// Pixel (40, 40) is red 200, green 120, blue 120, or 0xC87878.
uint32_t Pattern(int x, int y) { return uint32_t((x * 5) & 255) << 16 | uint32_t((y * 3) & 255) << 8 | uint32_t((x + 2 * y) & 255); }

std::vector<PALETTEENTRY> CapturedPalette() {
    std::vector<PALETTEENTRY> entries(256);
    // Every entry is distinct and none is teal: entry 6 is (249, 6, 77). A table that came from
    // the default palette or from the sprite frame therefore can't pass for this one.
    for (int i = 0; i < 256; ++i) entries[size_t(i)] = PALETTEENTRY{uint8_t(255 - i), uint8_t(i), 77, 0};
    return entries;
}

}  // namespace

TEST(PrepareSceneBackground, PreviewIsATealSixFortyByFourEighty) {
    ScopedScreen screen(1024, 768, 32, Pattern);
    CWnd host;
    // One rectangle is smaller than 640x480 and one larger, so the expected size can't have come
    // from the rectangle.
    for (RECT rect : {RECT{0, 0, 152, 112}, RECT{0, 0, 1000, 900}}) {
        CSaverWnd window(0);
        PrepareSceneBackground(window, rect, &host);
        ASSERT_NE(window.sceneImage, nullptr);
        ImageFacts facts = FactsOf(window.sceneImage);
        EXPECT_EQ(facts.width, 640);
        EXPECT_EQ(facts.height, 480);
        EXPECT_EQ(facts.bitCount, 8);
        EXPECT_EQ(window.scene8Bit, 1);
        EXPECT_TRUE(AllIndex(window.sceneImage, 6));
        ExpectSameImage(window.cleanBackground, window.sceneImage);

        DibImage* frame = MakeFrame();
        AdoptSpriteColors(window, frame);
        ExpectFrameColors(FactsOf(window.sceneImage).table);
        // The palette follows the new table; the clean background keeps the default one.
        ASSERT_NE(window.sceneImage->palette, nullptr);
        PALETTEENTRY entry{};
        // Entry 200 tells the two tables apart: the default palette is black there, while the
        // frame has (200, 55, 66).
        GetPaletteEntries(*window.sceneImage->palette, 200, 1, &entry);
        EXPECT_EQ(RgbOf(entry), RgbOf(FrameColor(200)));
        EXPECT_EQ(RgbOf(FactsOf(window.cleanBackground).table[200]), 0u);
        DibDestroy(frame);
    }
}

TEST(PrepareSceneBackground, TrueColorDesktopBecomesTheScene) {
    for (int bits : {16, 24, 32}) {
        ScopedScreen screen(96, 64, bits, Pattern);
        CSaverWnd window(0);
        PrepareSceneBackground(window, RECT{0, 0, 96, 64}, nullptr);
        ASSERT_NE(window.sceneImage, nullptr);
        ImageFacts facts = FactsOf(window.sceneImage);
        EXPECT_EQ(facts.bitCount, 24);
        EXPECT_EQ(window.scene8Bit, 0);
        EXPECT_EQ(window.sceneImage->palette, nullptr);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) {
                uint32_t got = ImageRgb(window.sceneImage, facts, x, y), expected = Pattern(x, y);
                // Channels are compared one by one because a 16-bit screen keeps as few as five
                // bits of each, which can move a value by up to 7. The deeper screens must match
                // exactly.
                for (int shift : {0, 8, 16})
                    ASSERT_NEAR(int(got >> shift & 255), int(expected >> shift & 255), bits == 16 ? 7 : 0)
                        << bits << " bits at " << x << "," << y;
            }
        ExpectSameImage(window.cleanBackground, window.sceneImage);
        // A true-colour scene keeps no sprite colours.
        DibImage* frame = MakeFrame();
        AdoptSpriteColors(window, frame);
        EXPECT_EQ(window.sceneImage->palette, nullptr);
        DibDestroy(frame);
    }
}

TEST(PrepareSceneBackground, EightBitDesktopGivesTealWithTheSpriteColors) {
    // The screen's pixels vary, yet the scene below must be index 6 throughout: only the palette
    // of the capture survives, not its picture.
    ScopedScreen screen(64, 48, 8, [](int x, int y) { return uint32_t(x * y) & 255; }, CapturedPalette());
    CSaverWnd window(0);
    PrepareSceneBackground(window, RECT{0, 0, 64, 48}, nullptr);
    ASSERT_NE(window.sceneImage, nullptr);
    EXPECT_EQ(window.scene8Bit, 1);
    EXPECT_EQ(FactsOf(window.sceneImage).bitCount, 8);
    EXPECT_TRUE(AllIndex(window.sceneImage, 6));
    // Until the sprites' colours arrive the scene shows the captured ones, and
    // the clean background keeps them.
    std::vector<RGBQUAD> captured = FactsOf(window.sceneImage).table;
    for (int i = 0; i < 256; ++i) ASSERT_EQ(RgbOf(captured[size_t(i)]), RgbOf(CapturedPalette()[size_t(i)])) << i;
    // This helper compares size, depth and pixels but not colour tables, so the clean background's
    // table is checked separately below.
    ExpectSameImage(window.cleanBackground, window.sceneImage);
    DibImage* frame = MakeFrame();
    AdoptSpriteColors(window, frame);
    ExpectFrameColors(FactsOf(window.sceneImage).table);
    EXPECT_EQ(RgbOf(FactsOf(window.cleanBackground).table[10]), RgbOf(CapturedPalette()[10]));
    // Adoption changes the table, not the pixels. The scene turns teal because the frame keeps
    // teal at index 6.
    EXPECT_TRUE(AllIndex(window.sceneImage, 6));
    DibDestroy(frame);
}

TEST(PrepareSceneBackground, ShallowOrMissingCaptureGivesABlackEightBitScene) {
    struct Case {
        int bits;  // 0: no display at all
    } cases[] = {{4}, {1}, {0}};
    for (const Case& c : cases) {
        std::unique_ptr<ScopedScreen> screen;
        // Odd columns are 1, so a scene that is 0 everywhere can't be a copy of this screen. With
        // 0 bits no screen is created and the capture finds no display.
        if (c.bits) screen = std::make_unique<ScopedScreen>(60, 40, c.bits, [](int x, int) { return uint32_t(x & 1); });
        CSaverWnd window(0);
        PrepareSceneBackground(window, RECT{0, 0, 60, 40}, nullptr);
        ASSERT_NE(window.sceneImage, nullptr) << c.bits;
        ImageFacts facts = FactsOf(window.sceneImage);
        EXPECT_EQ(facts.width, 60);
        EXPECT_EQ(facts.height, 40);
        EXPECT_EQ(facts.bitCount, 8);
        EXPECT_EQ(window.scene8Bit, 1);
        EXPECT_TRUE(AllIndex(window.sceneImage, 0)) << c.bits;
        // Index 0 alone doesn't make the scene black; its table entry must be black too.
        EXPECT_EQ(RgbOf(facts.table[0]), 0u);
        ExpectSameImage(window.cleanBackground, window.sceneImage);
    }
}

TEST(PrepareSceneBackground, SmallerCaptureKeepsItsRowsStraight) {
    // The rectangle reaches 40 pixels beyond the right and 20 below the
    // bottom: the scene holds the on-screen part at its top left, black elsewhere.
    ScopedScreen screen(80, 60, 32, Pattern);
    CSaverWnd window(0);
    PrepareSceneBackground(window, RECT{40, 40, 120, 100}, nullptr);
    ASSERT_NE(window.sceneImage, nullptr);
    ImageFacts facts = FactsOf(window.sceneImage);
    // The size must hold before the loops below index the pixels by it.
    ASSERT_EQ(facts.width, 80);
    ASSERT_EQ(facts.height, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            // Scene pixel (39, 19) is screen pixel (79, 59), the last one on screen. A captured
            // row has 40 pixels and a scene row 80, so copying rows without regard to their
            // different lengths would skew the picture.
            uint32_t expected = x < 40 && y < 20 ? Pattern(40 + x, 40 + y) : 0u;
            ASSERT_EQ(ImageRgb(window.sceneImage, facts, x, y), expected) << x << "," << y;
        }
    ExpectSameImage(window.cleanBackground, window.sceneImage);
}

TEST(PrepareSceneBackground, SceneTooLargeForMemoryLeavesNoImages) {
    size_t live = LiveObjects();
    {
        CSaverWnd window(0);
        // Even at one byte per pixel this takes 10,000,000,000 bytes, more than a 32-bit size can
        // express.
        PrepareSceneBackground(window, RECT{0, 0, 100000, 100000}, nullptr);
        EXPECT_EQ(window.sceneImage, nullptr);
        EXPECT_EQ(window.cleanBackground, nullptr);
        AdoptSpriteColors(window, nullptr);  // nothing to adopt into
    }
    // Counted after the window is gone, so anything left over from the failed attempt would show
    // here.
    EXPECT_EQ(LiveObjects(), live);
}

TEST(PrepareSceneBackground, ReleasesEverythingButTheTwoImages) {
    ScopedScreen screen(64, 48, 8, [](int, int) { return 3u; }, CapturedPalette());
    // Taken once the screen exists, so that objects belonging to the simulated screen don't count
    // as leaks.
    size_t live = LiveObjects();
    {
        CSaverWnd window(0);
        PrepareSceneBackground(window, RECT{0, 0, 64, 48}, nullptr);
        ASSERT_NE(window.cleanBackground, nullptr);
        // Each 8-bit image: a DIB section, a palette and a header block.
        EXPECT_EQ(LiveObjects(), live + 6);
        DibImage* frame = MakeFrame();
        AdoptSpriteColors(window, frame);
        DibDestroy(frame);
        // The count is unchanged with the frame destroyed, so the palette made for the new colours
        // must replace the scene's old one, not join it.
        EXPECT_EQ(LiveObjects(), live + 6);
    }
    EXPECT_EQ(LiveObjects(), live);
}
