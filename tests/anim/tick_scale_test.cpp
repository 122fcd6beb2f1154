// At character scale s a scene s times as wide and as high shows exactly
// what the smaller scene shows at scale 1, every pixel an s x s square: the
// same characters at the same places, walking, tripping and casting the same
// way, the same marks, the same boxes repainted. Checked against the small
// scene enlarged here, pixel by pixel, not with the program's own scaler.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "anim/animation_tick.h"
#include "anim/cast.h"
#include "anim/random.h"

namespace {

struct OwnedScene : SaverScene {
    ~OwnedScene() {
        ReleaseCast(*this);
        DibDestroy(cleanBackground);
        DibDestroy(sceneImage);
    }
};

// The small scene's desktop, detailed everywhere: blue, green, red of (x, y).
void DesktopPixel(int32_t x, int32_t y, BYTE* pixel) {
    pixel[0] = BYTE(x * 7 + y);
    pixel[1] = BYTE(y * 13);
    pixel[2] = BYTE(x + y * 3);
}

size_t Stride(int32_t width) { return (size_t(width) * 3 + 3) / 4 * 4; }

BYTE* PixelAt(const DibImage* image, int32_t width, int32_t height, int32_t x, int32_t y) {
    return image->bits + size_t(height - 1 - y) * Stride(width) + size_t(x) * 3;
}

// A 24-bit scene whose desktop is the small desktop with each pixel an
// `enlarged` x `enlarged` square, its cast drawn at `scale`.
std::unique_ptr<OwnedScene> MakeScene(int32_t width, int32_t height, int enlarged, int scale, uint32_t seed) {
    auto scene = std::make_unique<OwnedScene>();
    scene->sceneWidth = width;
    scene->sceneHeight = height;
    scene->characterScale = scale;
    scene->sceneImage = DibCreate(width, height, 1);
    scene->cleanBackground = DibCreate(width, height, 1);
    if (!scene->sceneImage || !scene->cleanBackground) return scene;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            DesktopPixel(x / enlarged, y / enlarged, PixelAt(scene->sceneImage, width, height, x, y));
    DibCopy(scene->cleanBackground, scene->sceneImage, 0, 0, kKeyOff);
    SeedRandom(seed);
    SetUpCast(*scene);
    scene->characterCount = 9;
    return scene;
}

// The first pixel of `large` that is not the pixel of `small` under it, as
// "x, y", or empty.
std::string FirstMismatch(const DibImage* small, int32_t smallWidth, int32_t smallHeight, const DibImage* large,
                          int scale) {
    for (int32_t y = 0; y < smallHeight * scale; ++y)
        for (int32_t x = 0; x < smallWidth * scale; ++x) {
            const BYTE* want = PixelAt(small, smallWidth, smallHeight, x / scale, y / scale);
            const BYTE* got = PixelAt(large, smallWidth * scale, smallHeight * scale, x, y);
            if (want[0] != got[0] || want[1] != got[1] || want[2] != got[2])
                return std::to_string(x) + ", " + std::to_string(y);
        }
    return "";
}

struct ScaleCase {
    const char* name;
    int32_t smallWidth, smallHeight;
    int scale;
    uint32_t seed;
};

class TickAtScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TickAtScale, ShowsTheSmallScenesAnimationEnlarged) {
    const ScaleCase& c = GetParam();
    constexpr int kTicks = 1200;  // long enough for trips, spells, marks and respawns
    constexpr int kEvery = 100;

    // The small scene first, keeping what it showed at each look.
    auto small = MakeScene(c.smallWidth, c.smallHeight, 1, 1, c.seed);
    ASSERT_TRUE(small->sceneImage && small->cleanBackground);
    const size_t smallBytes = Stride(c.smallWidth) * size_t(c.smallHeight);
    std::vector<std::vector<BYTE>> scenes, backgrounds;
    std::vector<ChangedBoxes> boxes(kTicks);
    for (int tick = 0; tick < kTicks; ++tick) {
        AdvanceScene(*small, boxes[size_t(tick)]);
        if ((tick + 1) % kEvery) continue;
        scenes.emplace_back(small->sceneImage->bits, small->sceneImage->bits + smallBytes);
        backgrounds.emplace_back(small->cleanBackground->bits, small->cleanBackground->bits + smallBytes);
    }
    // The run met what the test is for: marks stamped into the background.
    auto plain = MakeScene(c.smallWidth, c.smallHeight, 1, 1, c.seed);
    EXPECT_NE(backgrounds.back(), std::vector<BYTE>(plain->cleanBackground->bits, plain->cleanBackground->bits + smallBytes))
        << "no ground mark in " << kTicks << " ticks";
    plain.reset();

    auto large = MakeScene(c.smallWidth * c.scale, c.smallHeight * c.scale, c.scale, c.scale, c.seed);
    ASSERT_TRUE(large->sceneImage && large->cleanBackground);
    auto shown = MakeScene(c.smallWidth, c.smallHeight, 1, 1, c.seed);  // holds each kept look in turn
    for (int tick = 0; tick < kTicks; ++tick) {
        ChangedBoxes changed;
        AdvanceScene(*large, changed);
        const ChangedBoxes& want = boxes[size_t(tick)];
        ASSERT_EQ(changed.count, want.count) << "tick " << tick;
        for (int i = 0; i < want.count; ++i) {
            const RECT& b = want.boxes[i];
            const RECT& got = changed.boxes[i];
            ASSERT_TRUE(got.left == b.left * c.scale && got.top == b.top * c.scale && got.right == b.right * c.scale &&
                        got.bottom == b.bottom * c.scale)
                << "tick " << tick << ", box " << i;
        }
        if ((tick + 1) % kEvery) continue;
        const size_t look = size_t(tick / kEvery);
        std::copy(scenes[look].begin(), scenes[look].end(), shown->sceneImage->bits);
        std::copy(backgrounds[look].begin(), backgrounds[look].end(), shown->cleanBackground->bits);
        EXPECT_EQ(FirstMismatch(shown->sceneImage, c.smallWidth, c.smallHeight, large->sceneImage, c.scale), "")
            << "scene after tick " << tick;
        EXPECT_EQ(FirstMismatch(shown->cleanBackground, c.smallWidth, c.smallHeight, large->cleanBackground, c.scale),
                  "")
            << "clean background after tick " << tick;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, TickAtScale,
                         ::testing::Values(ScaleCase{"FullHdOn4kAtTwo", 1920, 1080, 2, 7},
                                           ScaleCase{"SevenTwentyOn4kAtThree", 1280, 720, 3, 11},
                                           ScaleCase{"SmallSceneAtFour", 640, 480, 4, 3}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// A scene whose size is no multiple of the scale: the cast walks the whole
// multiples, and the columns and rows left over keep the desktop.
TEST(TickAtScale, LeavesTheRemainderOfAnUnevenSceneAlone) {
    auto scene = MakeScene(1283, 725, 1, 2, 5);
    ASSERT_TRUE(scene->sceneImage);
    EXPECT_EQ(CastWidth(*scene), 641);
    EXPECT_EQ(CastHeight(*scene), 362);
    std::vector<BYTE> before(scene->sceneImage->bits, scene->sceneImage->bits + Stride(1283) * 725);
    for (int tick = 0; tick < 600; ++tick) {
        ChangedBoxes changed;
        AdvanceScene(*scene, changed);
        for (int i = 0; i < changed.count; ++i) {
            ASSERT_LE(changed.boxes[i].right, 1282) << "tick " << tick;
            ASSERT_LE(changed.boxes[i].bottom, 724) << "tick " << tick;
        }
    }
    for (int32_t y = 0; y < 725; ++y)
        for (int32_t x = 0; x < 1283; ++x) {
            if (x < 1282 && y < 724) continue;
            const size_t at = size_t(724 - y) * Stride(1283) + size_t(x) * 3;
            ASSERT_EQ(scene->sceneImage->bits[at], before[at]) << x << ", " << y;
        }
}

}  // namespace
