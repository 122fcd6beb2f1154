// Transfers whose arguments reach outside the source or the destination:
// only what lies inside both moves, each pixel to where it would have gone,
// and no other byte of the destination (padding included) changes. Under
// AddressSanitizer these cases also show that no byte outside either
// image's pixel memory is touched.
#include <gtest/gtest.h>

#include <string>

#include "dib_picture.h"

using namespace dibtest;

namespace {

// Drives DibBlit and DibCopy through every pairing of the listed depths and key settings with the
// listed placements, then compares the whole destination with a pixel-by-pixel model. A test
// builds patterned images, captures them before the call, makes the call and captures again. The
// first capture has to come before the transfer, because ExpectedTransfer starts from it and
// changes only the pixels that should move. Two further tests cover a transfer within one image
// and images whose header or memory no longer matches.
constexpr int32_t kSourceWidth = 7, kSourceHeight = 5;
constexpr int32_t kDestinationWidth = 9, kDestinationHeight = 6;

struct ClipCase {
    const char* name;
    int32_t x, y;
    SourceRect rect;
};

// Right and bottom are exclusive, and -1 there stands for the source's width or height.
// OverhangsEverything shows how the limits combine: destination column dx takes source column dx +
// 1 and row dy takes row dy - 4, so only columns 0 to 5 of rows 4 and 5 change, taking source
// columns 1 to 6 of rows 0 and 1.
const ClipCase kBlitCases[] = {
    {"Inside", 1, 1, {1, 1, 5, 4}},
    {"CallerClippedAtRightEdge", 4, 0, {0, 0, kDestinationWidth - 4, 5}},
    {"CallerClippedLeft", 0, 0, {3, 0, 7, 5}},
    {"WholeSourceByMinusOne", 0, 0, {0, 0, -1, -1}},
    {"ZeroWidth", 2, 2, {3, 0, 3, 5}},
    {"Inverted", 2, 2, {5, 4, 2, 1}},
    {"LeftOfDestination", -3, 1, {0, 0, 7, 5}},
    {"AboveDestination", 1, -2, {0, 0, 7, 5}},
    {"AboveAndLeftWithMinusOne", -4, -3, {0, 0, -1, -1}},
    {"RectLeftOfSource", 1, 0, {-2, 0, 7, 5}},
    {"RectAboveSource", 0, 1, {0, -3, 7, 5}},
    {"RectBeyondSourceRight", 0, 0, {2, 0, 40, 5}},
    {"RectBeyondSourceBottom", 0, 0, {0, 1, 7, 30}},
    {"OverhangsDestinationRight", 5, 0, {0, 0, 7, 5}},
    {"OverhangsDestinationBottom", 0, 4, {0, 0, 7, 5}},
    {"OverhangsEverything", -2, 3, {-1, -1, 9, 9}},
    {"PastDestinationRight", kDestinationWidth, 0, {0, 0, 7, 5}},
    {"PastDestinationBottom", 0, kDestinationHeight, {0, 0, 7, 5}},
    {"FarLeft", -7, 0, {0, 0, 7, 5}},
    {"RectPastSource", 0, 0, {7, 5, 10, 8}},
    {"ExtremePositions", INT32_MIN, INT32_MAX, {0, 0, 7, 5}},
    {"ExtremePositionsOtherWay", INT32_MAX, INT32_MIN, {0, 0, -1, -1}},
    {"ExtremeRect", 0, 0, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
    {"ExtremeRectInverted", 0, 0, {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}},
    {"ExtremeBoth", INT32_MIN, INT32_MIN, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
};

struct PairCase {
    int destinationBits, sourceBits;
    WORD key;
};

// The key is compared with an 8-bit source index, so the 24-bit source appears only with the key
// off.
const PairCase kPairs[] = {{8, 8, kKeyOff}, {8, 8, kKeyOn}, {24, 8, kKeyOff}, {24, 8, kKeyOn}, {24, 24, kKeyOff}};

// The order matters: the pattern covers the whole pixel memory first, then the index fill rewrites
// only the visible pixels. A 9-pixel 8-bit row takes 12 bytes, so its last 3 keep the pattern and
// reveal a write past the row. Every third visible pixel becomes index 8, which gives the keyed
// cases something to skip.
Image MakeImage(int32_t width, int32_t height, int bitCount, BYTE seed) {
    Image image = Create(width, height, bitCount);
    FillPattern(image.get(), seed);  // padding too, so a stray write shows
    if (bitCount == 8) {
        FillDistinctTable(image.get(), seed);
        FillIndicesWithKeys(image.get(), seed);
    }
    return image;
}

// Builds the first half of a test name, such as 24From8Keyed. The names must stay unique across
// kPairs, since GoogleTest rejects duplicate parameter names.
std::string PairName(const PairCase& pair) {
    return std::to_string(pair.destinationBits) + "From" + std::to_string(pair.sourceBits) +
           (pair.key ? "Keyed" : "Opaque");
}

class BlitClipping : public ::testing::TestWithParam<std::tuple<PairCase, ClipCase>> {};

TEST_P(BlitClipping, MovesOnlyWhatLiesInsideBothImages) {
    const PairCase& pair = std::get<0>(GetParam());
    const ClipCase& c = std::get<1>(GetParam());
    // The two seeds differ so that a moved pixel can generally be told from the one it replaces.
    Image destination = MakeImage(kDestinationWidth, kDestinationHeight, pair.destinationBits, 17);
    Image source = MakeImage(kSourceWidth, kSourceHeight, pair.sourceBits, 101);
    Picture before = Capture(destination.get());
    Picture sourceBefore = Capture(source.get());

    // The call gets its own copy because it writes the resolved rectangle back through the
    // pointer, while the case table is const and shared by all pairs.
    SourceRect rect = c.rect;
    DibBlit(destination.get(), source.get(), c.x, c.y, &rect, pair.key);

    // Only the -1 values are replaced in the caller's rectangle; clipping must not show there.
    // WholeSourceByMinusOne comes back as 0, 0, 7, 5, but RectBeyondSourceRight keeps its right
    // edge of 40. The model needs the same resolved values, since it gives -1 no special meaning.
    SourceRect asked = c.rect;
    if (asked.right == -1) asked.right = kSourceWidth;
    if (asked.bottom == -1) asked.bottom = kSourceHeight;
    EXPECT_EQ(rect.left, asked.left);
    EXPECT_EQ(rect.top, asked.top);
    EXPECT_EQ(rect.right, asked.right);
    EXPECT_EQ(rect.bottom, asked.bottom);
    EXPECT_EQ(Capture(destination.get()), ExpectedTransfer(before, sourceBefore, c.x, c.y, asked.left, asked.top,
                                                          asked.right, asked.bottom, pair.key != 0));
    EXPECT_EQ(Capture(source.get()), sourceBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlitClipping, ::testing::Combine(::testing::ValuesIn(kPairs), ::testing::ValuesIn(kBlitCases)),
                         [](const ::testing::TestParamInfo<std::tuple<PairCase, ClipCase>>& info) {
                             return PairName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

struct CopyCase {
    const char* name;
    int32_t x, y;
    int32_t sourceWidth, sourceHeight;
};

// DibCopy takes no rectangle, so the source size varies instead. With LeftAndAbove, source pixel
// (3, 2) lands at (0, 0) and a block of 4 by 3 pixels remains.
const CopyCase kCopyCases[] = {
    {"EqualSizeAtOrigin", 0, 0, kDestinationWidth, kDestinationHeight},
    {"SmallerInside", 1, 1, 7, 5},
    {"WiderThanTheRoom", 4, 0, 7, 5},
    {"TallerThanTheRoom", 0, 3, 7, 5},
    {"LargerThanTheDestination", 0, 0, 12, 11},
    {"LeftAndAbove", -3, -2, 7, 5},
    {"PastTheRightEdge", kDestinationWidth, 0, 7, 5},
    {"PastTheBottomEdge", 0, kDestinationHeight, 7, 5},
    {"ExtremePositions", INT32_MIN, INT32_MAX, 7, 5},
    {"ExtremePositionsOtherWay", INT32_MAX, INT32_MIN, 7, 5},
};

class CopyClipping : public ::testing::TestWithParam<std::tuple<PairCase, CopyCase>> {};

TEST_P(CopyClipping, CopiesOnlyWhatFits) {
    const PairCase& pair = std::get<0>(GetParam());
    const CopyCase& c = std::get<1>(GetParam());
    Image destination = MakeImage(kDestinationWidth, kDestinationHeight, pair.destinationBits, 29);
    Image source = MakeImage(c.sourceWidth, c.sourceHeight, pair.sourceBits, 7);
    Picture before = Capture(destination.get());
    Picture sourceBefore = Capture(source.get());

    DibCopy(destination.get(), source.get(), c.x, c.y, pair.key);
    // A copy is modelled as a blit of the full source rectangle. For LargerThanTheDestination that
    // leaves 9 of 12 columns and 6 of 11 rows.
    EXPECT_EQ(Capture(destination.get()), ExpectedTransfer(before, sourceBefore, c.x, c.y, 0, 0, c.sourceWidth,
                                                          c.sourceHeight, pair.key != 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyClipping, ::testing::Combine(::testing::ValuesIn(kPairs), ::testing::ValuesIn(kCopyCases)),
                         [](const ::testing::TestParamInfo<std::tuple<PairCase, CopyCase>>& info) {
                             return PairName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// A transfer within one image may overlap itself; it must still stay inside.
TEST(DibBlit, WithinOneImageStaysInside) {
    // Source and destination share memory here, so a plain forward copy would read columns it had
    // already overwritten and repeat the first two across the row. Comparing with the earlier
    // capture catches that.
    for (int bitCount : {8, 24}) {
        Image image = MakeImage(kDestinationWidth, kDestinationHeight, bitCount, 3);
        Picture before = Capture(image.get());
        SourceRect rect{0, 0, -1, -1};
        DibBlit(image.get(), image.get(), 2, 0, &rect, kKeyOff);
        Picture after = Capture(image.get());
        for (int32_t y = 0; y < kDestinationHeight; ++y) {
            size_t pixelBytes = size_t(bitCount / 8);
            // Columns 0 and 1 keep their value; the rest shows the picture moved right by two.
            EXPECT_EQ(memcmp(&after.bytes[after.Offset(0, y)], &before.bytes[before.Offset(0, y)], 2 * pixelBytes), 0);
            EXPECT_EQ(memcmp(&after.bytes[after.Offset(2, y)], &before.bytes[before.Offset(0, y)],
                             (kDestinationWidth - 2) * pixelBytes),
                      0);
        }
    }
}

// Images whose header no longer matches their bitmap, or that were already
// released, are left alone rather than addressed by a size they do not have.
TEST(DibTransfers, ImagesWithoutTheirPixelMemoryAreLeftAlone) {
    Image destination = MakeImage(kDestinationWidth, kDestinationHeight, 8, 1);
    Image grown = MakeImage(4, 4, 8, 2);
    BYTE* header = static_cast<BYTE*>(GlobalLock(grown->headerBlock));
    // Only the header grows; the bitmap still holds 4 by 4 pixels. Code that relied on the header
    // would compute about 16 million bytes for a 16-byte image.
    reinterpret_cast<BITMAPINFOHEADER*>(header)->biWidth = 4000;
    reinterpret_cast<BITMAPINFOHEADER*>(header)->biHeight = 4000;
    GlobalUnlock(grown->headerBlock);
    Image released = MakeImage(4, 4, 8, 3);
    released->DibFree();  // `bits` is left dangling on purpose

    Picture before = Capture(destination.get());
    // Each odd image serves as source and as destination. The fill's corner at 3999 lies inside
    // the size the grown header claims, so clipping to the header alone would not stop it. Only
    // the intact destination is captured, as a capture of an odd image would need the pixel memory
    // it lacks.
    for (DibImage* odd : {grown.get(), released.get()}) {
        SourceRect rect{0, 0, -1, -1};
        DibBlit(destination.get(), odd, 0, 0, &rect, kKeyOff);
        DibBlit(odd, destination.get(), 0, 0, &rect, kKeyOff);
        DibCopy(destination.get(), odd, 0, 0, kKeyOff);
        DibCopy(odd, destination.get(), 0, 0, kKeyOff);
        DibMirror(odd);
        DibFillRect(odd, 0, 0, 3999, 3999, 6);
    }
    EXPECT_EQ(Capture(destination.get()), before);
}

}  // namespace
