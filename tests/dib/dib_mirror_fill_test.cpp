// DibMirror and DibFillRect.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "dib/dib_vector_rows.h"
#include "dib_picture.h"

using namespace dibtest;

namespace {

// Widths that leave every kind of middle after the ends taken sixteen, eight
// or one at a time; with the vector loop where the processor has it and
// without.
class MirrorWidths : public ::testing::TestWithParam<std::tuple<int32_t, bool>> {
protected:
    void SetUp() override { dib::SetVectorRowsAllowed(std::get<1>(GetParam())); }
    // The switch outlives a single test, so it goes back to true for tests that don't set it.
    void TearDown() override { dib::SetVectorRowsAllowed(true); }
};

TEST_P(MirrorWidths, ReversesEveryRowAndLeavesPaddingAlone) {
    int32_t width = std::get<0>(GetParam());
    Image image = Create(width, 3, 8);
    FillPattern(image.get(), 5);
    Picture before = Capture(image.get());

    DibMirror(image.get());
    Picture after = Capture(image.get());
    // Starting from a copy keeps the padding as it was, because the loop writes just the columns
    // below width. Column 0 takes the old column width - 1, and the middle pixel of an odd width
    // takes itself.
    Picture expected = before;
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < width; ++x) expected.bytes[expected.Offset(x, y)] = before.bytes[before.Offset(width - 1 - x, y)];
    EXPECT_EQ(after, expected);

    DibMirror(image.get());
    EXPECT_EQ(Capture(image.get()), before);
}

// The widths sit on and beside 8, 16, 32 and 64. With sixteen taken from each end, 33 leaves 1 in
// the middle, 47 leaves 15 and 48 leaves 16. Combine runs each width with the switch on and off.
INSTANTIATE_TEST_SUITE_P(Widths, MirrorWidths,
                         ::testing::Combine(::testing::Values(1, 2, 4, 5, 7, 8, 9, 15, 16, 17, 23, 24, 31, 32, 33, 47,
                                                              48, 63, 64, 65, 79, 96, 170),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int32_t, bool>>& info) {
                             return "Width" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "" : "_Portable");
                         });

TEST(DibMirror, FivePixelRowTurnsAroundItsMiddle) {
    Image image = Create(5, 1, 8);
    for (int32_t x = 0; x < 5; ++x) *PixelAt(image.get(), x, 0) = BYTE(x + 1);
    DibMirror(image.get());
    // A 5-pixel row is stored in 8 bytes. The 3 stays in the middle, and the last three bytes are
    // padding, still zero as in the new image.
    std::vector<BYTE> expected = {5, 4, 3, 2, 1, 0, 0, 0};
    EXPECT_EQ(PixelSnapshot(image.get()), expected);
}

TEST(DibMirror, TrueColorAndMissingImagesAreLeftAlone) {
    Image image = Create(6, 4, 24);
    FillPattern(image.get(), 9);
    std::vector<BYTE> before = PixelSnapshot(image.get());
    DibMirror(image.get());
    EXPECT_EQ(PixelSnapshot(image.get()), before);
    // There is nothing to compare here: the test passes if the call returns.
    DibMirror(nullptr);
}

TEST(DibMirror, LeavesTableAndPaletteAlone) {
    Image image = Create(6, 4, 8);
    FillDistinctTable(image.get(), 4);
    std::vector<BYTE> header = HeaderBytes(image.get());
    CPalette* palette = image->palette;
    DibMirror(image.get());
    EXPECT_EQ(HeaderBytes(image.get()), header);
    EXPECT_EQ(image->palette, palette);
}

// Both corners belong to the rectangle, so equal corners mean one pixel. The name becomes the
// test's suffix.
struct FillCase {
    const char* name;
    int32_t left, top, right, bottom;
};

// The model: every picture pixel between the two corners (inclusive, either
// order) that lies inside the image takes the index; nothing else changes.
Picture ExpectedFill(const Picture& before, const FillCase& c, BYTE index) {
    Picture result = before;
    // Sorting lets the corners come in either order: 5, 3, 1, 1 becomes columns 1 to 5 and rows 1
    // to 3. The model compares the bounds and doesn't subtract them, so INT32_MIN to INT32_MAX
    // can't overflow.
    int64_t x0 = std::min(c.left, c.right), x1 = std::max(c.left, c.right);
    int64_t y0 = std::min(c.top, c.bottom), y1 = std::max(c.top, c.bottom);
    for (int64_t y = 0; y < before.height; ++y)
        for (int64_t x = 0; x < before.width; ++x)
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) result.bytes[result.Offset(x, y)] = index;
    return result;
}

class FillRects : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillRects, FillsOnlyPixelsOfTheImageBetweenTheCorners) {
    const FillCase& c = GetParam();
    // Seven pixels in a row of eight bytes leave one padding byte right after the last column,
    // where a fill one pixel too wide would land.
    Image image = Create(7, 5, 8);
    FillPattern(image.get(), 200);  // padding too, so a stray write shows
    Picture before = Capture(image.get());
    DibFillRect(image.get(), c.left, c.top, c.right, c.bottom, 6);
    EXPECT_EQ(Capture(image.get()), ExpectedFill(before, c, 6));
}

// EntirelyLeft ends at column -1 and EntirelyBelow starts at row 5, each one step outside the 7 by
// 5 image. OtherOrderOutside sorts to columns 4 to 40 and rows -8 to 40, which clips to columns 4
// to 6 of all five rows.
INSTANTIATE_TEST_SUITE_P(Rects, FillRects,
                         ::testing::Values(FillCase{"OnePixel", 3, 2, 3, 2}, FillCase{"OneRow", 0, 4, 6, 4},
                                           FillCase{"OneColumn", 6, 0, 6, 4}, FillCase{"Inner", 1, 1, 5, 3},
                                           FillCase{"Whole", 0, 0, 6, 4},
                                           // Outside what callers pass: clipped, or taken in the other order.
                                           FillCase{"CornersOutside", -3, -2, 20, 9},
                                           FillCase{"OtherOrder", 5, 3, 1, 1},
                                           FillCase{"OtherOrderOutside", 40, 40, 4, -8},
                                           FillCase{"EntirelyLeft", -9, 0, -1, 4},
                                           FillCase{"EntirelyBelow", 0, 5, 6, 100},
                                           FillCase{"Extremes", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                                           FillCase{"ExtremesReversed", INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST(DibFillRect, WholeSceneBecomesIndexSix) {
    Image scene = Create(640, 480, 8);
    // 639 and 479 are the last column and row. A 640-byte row needs no padding, so the 640 * 480 =
    // 307200 bytes are all pixels.
    DibFillRect(scene.get(), 0, 0, 639, 479, 6);
    std::vector<BYTE> pixels = PixelSnapshot(scene.get());
    EXPECT_EQ(pixels.size(), 307200u);
    EXPECT_EQ(size_t(std::count(pixels.begin(), pixels.end(), 6)), 307200u);
}

TEST(DibFillRect, ReplacesRatherThanCombines) {
    Image image = Create(4, 1, 8);
    // Or-ing or xor-ing 0x0F into 0xF0 would give 0xFF, and and-ing would give 0, so a result of
    // 0x0F shows a plain store.
    for (int32_t x = 0; x < 4; ++x) *PixelAt(image.get(), x, 0) = 0xF0;
    DibFillRect(image.get(), 0, 0, 3, 0, 0x0F);
    EXPECT_EQ(PixelSnapshot(image.get()), std::vector<BYTE>(4, 0x0F));
}

TEST(DibFillRect, TrueColorAndMissingImagesAreLeftAlone) {
    Image image = Create(6, 4, 24);
    FillPattern(image.get(), 1);
    std::vector<BYTE> before = PixelSnapshot(image.get());
    // The rectangle covers the whole 6 by 4 image, so the depth is what makes the fill do nothing.
    DibFillRect(image.get(), 0, 0, 5, 3, 6);
    EXPECT_EQ(PixelSnapshot(image.get()), before);
    DibFillRect(nullptr, 0, 0, 5, 3, 6);
}

}  // namespace
