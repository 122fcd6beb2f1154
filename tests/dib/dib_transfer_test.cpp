// DibCopy and DibBlit: depth pairs, the colour key, conversion through the
// source's table, the rectangle write-back and the colour-table and palette
// side effects of 8-bit transfers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "dib/dib_vector_rows.h"
#include "dib_picture.h"

using namespace dibtest;

namespace {

// An image with distinct pixels (and, for 8-bit, a distinct table), the key
// index scattered among them.
Image MakeSource(int32_t width, int32_t height, int bitCount, BYTE seed) {
    Image image = Create(width, height, bitCount);
    // A null image goes back to the caller, since the fill helpers below read through the pointer
    // unchecked.
    if (!image) return image;
    if (bitCount == 8) {
        // One seed picks both table and indices, so images made with different seeds differ in
        // colours as well as in pixels.
        FillDistinctTable(image.get(), seed);
        FillIndicesWithKeys(image.get(), seed);
    } else {
        FillPattern(image.get(), seed);
    }
    return image;
}

struct DepthCase {
    int destinationBits, sourceBits;
    bool accepted;
};

class DepthPairs : public ::testing::TestWithParam<DepthCase> {};

// Runs DibBlit and then DibCopy on the same destination. At (1, 1) the 7 by 5 source reaches the
// last row of the 9 by 6 destination, and at (2, 0) its last column, in both cases without
// clipping.
TEST_P(DepthPairs, AcceptedPairsTransferRefusedOnesChangeNothing) {
    const DepthCase& c = GetParam();
    Image destination = MakeSource(9, 6, c.destinationBits, 40);
    Image source = MakeSource(7, 5, c.sourceBits, 90);
    ASSERT_TRUE(destination && source);
    std::vector<BYTE> headerBefore = HeaderBytes(destination.get());
    CPalette* paletteBefore = destination->palette;
    Picture before = Capture(destination.get());
    Picture sourcePicture = Capture(source.get());

    // A right or bottom of -1 stands for the source's size and is written back as 7 and 5, so
    // these fields also show whether the call went ahead.
    SourceRect rect{0, 0, -1, -1};
    DibBlit(destination.get(), source.get(), 1, 1, &rect, kKeyOff);
    if (c.accepted) {
        EXPECT_EQ(Capture(destination.get()), ExpectedTransfer(before, sourcePicture, 1, 1, 0, 0, 7, 5, false));
        EXPECT_EQ(rect.right, 7);
        EXPECT_EQ(rect.bottom, 5);
    } else {
        EXPECT_EQ(Capture(destination.get()), before);
        EXPECT_EQ(HeaderBytes(destination.get()), headerBefore);
        EXPECT_EQ(destination->palette, paletteBefore);
        EXPECT_EQ(rect.right, -1);  // nothing written back either
        EXPECT_EQ(rect.bottom, -1);
    }

    // An accepted blit has changed the destination, so the copy needs a fresh starting picture. A
    // refused pair is still held against the first snapshot below, which covers both calls.
    Picture beforeCopy = Capture(destination.get());
    DibCopy(destination.get(), source.get(), 2, 0, kKeyOff);
    if (c.accepted) {
        EXPECT_EQ(Capture(destination.get()), ExpectedTransfer(beforeCopy, sourcePicture, 2, 0, 0, 0, 7, 5, false));
    } else {
        EXPECT_EQ(Capture(destination.get()), before);
        EXPECT_EQ(HeaderBytes(destination.get()), headerBefore);
        EXPECT_EQ(destination->palette, paletteBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Transfers, DepthPairs,
                         ::testing::Values(DepthCase{24, 24, true}, DepthCase{24, 8, true}, DepthCase{8, 8, true},
                                           DepthCase{8, 24, false}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) {
                             return std::to_string(info.param.destinationBits) + "From" +
                                    std::to_string(info.param.sourceBits);
                         });

struct KeyCase {
    int destinationBits;
    WORD key;
    bool keyOn;
};

class KeyFlag : public ::testing::TestWithParam<KeyCase> {};

// A source of nothing but the key index, drawn over a patterned destination.
TEST_P(KeyFlag, AnyNonZeroSixteenBitValueLeavesKeyPixelsOut) {
    const KeyCase& c = GetParam();
    Image destination = MakeSource(8, 4, c.destinationBits, 3);
    Image source = Create(8, 4, 8);
    ASSERT_TRUE(destination && source);
    // The source keeps the table Create gave it, whose entry 8 is the colour expected below.
    // Filling all 8 by 4 pixels leaves no figure pixel, so a keyed draw must not change a single
    // byte.
    DibFillRect(source.get(), 0, 0, 7, 3, 8);
    Picture before = Capture(destination.get());

    SourceRect rect{0, 0, 8, 4};
    DibBlit(destination.get(), source.get(), 0, 0, &rect, c.key);
    Picture after = Capture(destination.get());
    if (c.keyOn) {
        EXPECT_EQ(after, before);
        return;
    }
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            const BYTE* pixel = &after.bytes[after.Offset(x, y)];
            if (c.destinationBits == 8) {
                EXPECT_EQ(pixel[0], 8);
            } else {
                EXPECT_EQ(pixel[0], 192);  // blue, green, red of the key colour
                EXPECT_EQ(pixel[1], 220);
                EXPECT_EQ(pixel[2], 192);
            }
        }
    }
}

// 256 and 0x8000 have a zero low byte, and 0x8000 has the top bit set, so the cases catch a flag
// cut to eight bits or tested as a signed value above zero.
INSTANTIATE_TEST_SUITE_P(Values, KeyFlag,
                         ::testing::Values(KeyCase{8, 0, false}, KeyCase{8, 256, true}, KeyCase{8, 1, true},
                                           KeyCase{8, 0x8000, true}, KeyCase{24, 0, false}, KeyCase{24, 256, true},
                                           KeyCase{24, 0xFFFF, true}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             return std::to_string(info.param.destinationBits) + "BitKey" +
                                    std::to_string(info.param.key);
                         });

TEST(DibBlit, KeyedDrawKeepsDestinationUnderKeyPixelsOnly) {
    for (int destinationBits : {8, 24}) {
        Image destination = MakeSource(12, 9, destinationBits, 11);
        Image source = MakeSource(7, 5, 8, 60);
        Picture before = Capture(destination.get());
        // Right and bottom are exclusive, so 5 by 4 pixels are drawn: source (1, 1) lands on (3,
        // 2) and source (5, 4) on (7, 5). Source pixel (2, 1) is number 9 in the key pattern, a
        // multiple of three, so destination (4, 2) keeps its value.
        SourceRect rect{1, 1, 6, 5};
        DibBlit(destination.get(), source.get(), 3, 2, &rect, kKeyOn);
        EXPECT_EQ(Capture(destination.get()), ExpectedTransfer(before, Capture(source.get()), 3, 2, 1, 1, 6, 5, true))
            << destinationBits;
    }
}

// Rows of long key runs broken by single figure pixels at every position,
// the first and the last included.
TEST(DibBlit, FigurePixelsBetweenKeyRunsOfAnyLengthAreDrawn) {
    // Row 5 has figure pixels at columns 5 and 39 (40 - 5 / 3), which leaves key runs of 5, 33 and
    // 1. Row 0 has them at 0, 9, 18, 27, 36 and 40. Figure indices run from 20 to 60, so none is
    // taken for the key.
    constexpr int32_t kWidth = 41, kHeight = 41;
    Image source = Create(kWidth, kHeight, 8);
    FillDistinctTable(source.get(), 77);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            *PixelAt(source.get(), x, y) = (x == y || x == kWidth - 1 - y / 3 || (y % 10 == 0 && x % 9 == 0)) ? BYTE(20 + x) : 8;
    for (int destinationBits : {8, 24}) {
        Image destination = MakeSource(kWidth + 3, kHeight, destinationBits, 5);
        Picture before = Capture(destination.get());
        SourceRect rect{0, 0, -1, -1};
        DibBlit(destination.get(), source.get(), 2, 0, &rect, kKeyOn);
        EXPECT_EQ(Capture(destination.get()),
                  ExpectedTransfer(before, Capture(source.get()), 2, 0, 0, 0, kWidth, kHeight, true))
            << destinationBits;
    }
}

// Every pattern of key and figure pixels over eight neighbours, each row
// starting at a different column, so runs of any kind fall across every
// position a row loop may take pixels together; with the key on and off,
// through the vector groups where the processor has them and without.
class PixelGroups : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { dib::SetVectorRowsAllowed(GetParam()); }
    void TearDown() override { dib::SetVectorRowsAllowed(true); }
    // Draws a width x height source whose pixel (x, y) is key where isKey
    // says so, from a few first columns, keyed and not, into 8- and 24-bit
    // images, and compares every result with a pixel-by-pixel transfer.
    void Check(int32_t width, int32_t height, const std::function<bool(int32_t, int32_t)>& isKey);
};

TEST_P(PixelGroups, EveryMixOfKeyAndFigurePixelsAmongEightNeighboursIsDrawn) {
    // Widths 69 and 13 both leave 5 pixels after groups of eight, and 8 leaves none. Check also
    // starts from columns 1 and 5, which changes those remainders.
    for (int32_t width : {69, 13, 8}) {
        Check(width, 32, [](int32_t x, int32_t y) {
            // Each group of eight shifted columns spells one byte, lowest bit first, with a set
            // bit for a key pixel. At y = 1, x = 7 the shifted column is 8, so the pattern is 8 +
            // 1 = 9 and its bit 0 makes a key pixel; x = 8 reads bit 1, which is clear, and makes
            // a figure pixel. The mask wraps groups past 255 back to 0, as at the end of row 31.
            const int32_t shifted = x + y % 8;
            const int pattern = (y * 8 + shifted / 8) & 0xFF;
            return ((pattern >> (shifted % 8)) & 1) != 0;
        });
    }
}

// Runs of eight key pixels, eight figure pixels and eight mixed ones, in
// every order of three, each row shifted by one more column: every pairing
// of such runs falls on every position a row loop may take pixels together.
TEST_P(PixelGroups, RunsOfKeyFigureAndMixedPixelsSideBySideAreDrawn) {
    constexpr int kKinds = 3;  // key, figure, mixed
    constexpr int32_t kRun = 8;
    constexpr int32_t kOrders = kKinds * kKinds * kKinds;
    // The 27 orders of three runs of eight take 648 columns; the 16 columns more run on into the
    // first order again.
    Check(kOrders * kKinds * kRun + 16, 16, [](int32_t x, int32_t y) {
        const int32_t position = x + y;
        const int32_t run = position / kRun;
        // order is a three-digit number in base 3 with one digit for each run, lowest first.
        // Position 200 is in run 25: order 8, place 1, so one division leaves 2, a mixed run.
        int order = (run / kKinds) % kOrders;
        for (int place = run % kKinds; place > 0; --place) order /= kKinds;
        switch (order % kKinds) {
            case 0: return true;
            case 1: return false;
            // 0x5A has bits 1, 3, 4 and 6 set, so a mixed run holds key pixels both singly and as
            // a pair, with a figure pixel at each end.
            default: return ((0x5A >> (position % kRun)) & 1) != 0;
        }
    });
}

void PixelGroups::Check(int32_t width, int32_t height, const std::function<bool(int32_t, int32_t)>& isKey) {
    Image source = Create(width, height, 8);
    FillDistinctTable(source.get(), 31);
    // Figure indices stay within 9 to 248, so the key index 8 can't appear where isKey said no.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) *PixelAt(source.get(), x, y) = isKey(x, y) ? 8 : BYTE(9 + (x * 7 + y) % 240);
    for (bool keyed : {true, false}) {
        for (int destinationBits : {8, 24}) {
            for (int32_t left : {0, 1, 5}) {
                if (left >= width) continue;
                // Each draw gets a new destination, since a draw changes it. Drawn at (3, 1), the
                // source leaves three columns on the left, at least four on the right and one row
                // above and below, where a stray write shows.
                Image destination = MakeSource(width + 7, height + 2, destinationBits, 19);
                Picture before = Capture(destination.get());
                SourceRect rect{left, 0, width, height};
                DibBlit(destination.get(), source.get(), 3, 1, &rect, keyed ? kKeyOn : kKeyOff);
                EXPECT_EQ(Capture(destination.get()),
                          ExpectedTransfer(before, Capture(source.get()), 3, 1, left, 0, width, height, keyed))
                    << width << " wide, " << destinationBits << " bits, from column " << left
                    << (keyed ? ", keyed" : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DibBlit, PixelGroups, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "VectorGroupsWhereAvailable" : "PortableGroups";
                         });

TEST(DibBlit, TrueColorTransferIgnoresTheKey) {
    Image destination = Create(4, 2, 24);
    Image source = Create(4, 2, 24);
    // Row 1 gets the same blue, green and red as the key index's colour, so a draw that matched
    // the key by colour would leave it out. Four pixels of three bytes need no padding, so the
    // snapshots can be compared whole.
    for (int32_t x = 0; x < 4; ++x) {
        BYTE* pixel = PixelAt(source.get(), x, 1);
        pixel[0] = 192, pixel[1] = 220, pixel[2] = 192;
    }
    SourceRect rect{0, 0, 4, 2};
    DibBlit(destination.get(), source.get(), 0, 0, &rect, kKeyOn);
    EXPECT_EQ(PixelSnapshot(destination.get()), PixelSnapshot(source.get()));
}

TEST(DibBlit, ConvertsThroughTheSourcesOwnTable) {
    Image destination = Create(3, 1, 24);
    Image source = Create(3, 1, 8);
    // The entry is set as red 10, green 20, blue 30 and must come out in stored order, 30, 20, 10.
    // Three 24-bit pixels take 9 bytes, padded to 12.
    SetColorEntry(source.get(), 100, 10, 20, 30);
    *PixelAt(source.get(), 0, 0) = 2;  // a static colour: green 128
    *PixelAt(source.get(), 1, 0) = 100;
    *PixelAt(source.get(), 2, 0) = 8;
    SourceRect rect{0, 0, -1, -1};
    DibBlit(destination.get(), source.get(), 0, 0, &rect, kKeyOff);
    std::vector<BYTE> expected = {0, 128, 0, 30, 20, 10, 192, 220, 192, 0, 0, 0};  // last three: padding
    EXPECT_EQ(PixelSnapshot(destination.get()), expected);
}

struct WriteBackCase {
    const char* name;
    SourceRect given, expected;
};

class RectWriteBack : public ::testing::TestWithParam<WriteBackCase> {};

TEST_P(RectWriteBack, MinusOneBecomesTheSourceSize) {
    const WriteBackCase& c = GetParam();
    Image destination = Create(20, 20, 8);
    Image source = MakeSource(7, 5, 8, 1);
    Picture before = Capture(destination.get());
    SourceRect rect = c.given;
    DibBlit(destination.get(), source.get(), 2, 3, &rect, kKeyOff);
    EXPECT_EQ(rect.left, c.expected.left);
    EXPECT_EQ(rect.top, c.expected.top);
    EXPECT_EQ(rect.right, c.expected.right);
    EXPECT_EQ(rect.bottom, c.expected.bottom);
    // The model gets the expected rectangle, not the one the call returned, so a wrong write-back
    // can't hide a wrong draw. With right -2 and bottom -3 no pixel lies inside, and nothing is
    // drawn.
    EXPECT_EQ(Capture(destination.get()), ExpectedTransfer(before, Capture(source.get()), 2, 3, c.expected.left,
                                                          c.expected.top, c.expected.right, c.expected.bottom, false));
}

INSTANTIATE_TEST_SUITE_P(Records, RectWriteBack,
                         ::testing::Values(WriteBackCase{"Both", {0, 0, -1, -1}, {0, 0, 7, 5}},
                                           WriteBackCase{"RightOnly", {2, 1, -1, 4}, {2, 1, 7, 4}},
                                           WriteBackCase{"BottomOnly", {1, 2, 3, -1}, {1, 2, 3, 5}},
                                           WriteBackCase{"OtherNegativesStay", {0, 0, -2, -3}, {0, 0, -2, -3}},
                                           WriteBackCase{"NoneToReplace", {1, 1, 6, 4}, {1, 1, 6, 4}}),
                         [](const ::testing::TestParamInfo<WriteBackCase>& info) { return info.param.name; });

TEST(DibBlit, EightBitTransferTakesTheTableButNotThePaletteEvenWhenEmpty) {
    // The first rectangle starts and ends at column 3 and so is empty, yet the table must still be
    // taken over; the second draws the whole source.
    for (SourceRect rect : {SourceRect{3, 0, 3, 5}, SourceRect{0, 0, 7, 5}}) {
        Image destination = MakeSource(9, 6, 8, 20);
        Image source = MakeSource(7, 5, 8, 70);
        CPalette* palette = destination->palette;
        // The entries are copied before the draw, since an unchanged pointer alone would not show
        // a palette rewritten in place.
        std::vector<PALETTEENTRY> paletteBefore = PaletteEntries(palette);
        Picture before = Capture(destination.get());

        DibBlit(destination.get(), source.get(), 0, 0, &rect, kKeyOn);
        Picture after = Capture(destination.get());
        EXPECT_EQ(after.table.size(), 256u);
        for (size_t i = 0; i < 256; ++i) {
            EXPECT_EQ(memcmp(&after.table[i], &Capture(source.get()).table[i], 4), 0) << i;
            if (HasFailure()) break;
        }
        EXPECT_EQ(destination->palette, palette);
        std::vector<PALETTEENTRY> paletteAfter = PaletteEntries(palette);
        // Stops the test before memcmp could read past the end of a shorter list.
        ASSERT_EQ(paletteAfter.size(), paletteBefore.size());
        EXPECT_EQ(memcmp(paletteAfter.data(), paletteBefore.data(), paletteAfter.size() * sizeof(PALETTEENTRY)), 0);
        EXPECT_EQ(after, ExpectedTransfer(before, Capture(source.get()), 0, 0, rect.left, rect.top, rect.right,
                                          rect.bottom, true));
    }
}

// The palette an image has must be the one the palette rule builds from its table.
void ExpectPaletteBuiltFromTable(const DibImage* image) {
    ASSERT_TRUE(image->palette);
    std::vector<PALETTEENTRY> entries = PaletteEntries(image->palette);
    ASSERT_EQ(entries.size(), 256u);
    for (size_t i = 0; i < 256; ++i) {
        RGBQUAD color = ColorEntry(image, i);
        EXPECT_EQ(entries[i].peRed, color.rgbRed) << i;
        EXPECT_EQ(entries[i].peGreen, color.rgbGreen) << i;
        EXPECT_EQ(entries[i].peBlue, color.rgbBlue) << i;
        // The first ten and last ten entries are the places of the system's static colours and
        // carry no flag. The 236 between them, 10 to 245, have PC_NOCOLLAPSE, which keeps them
        // from being matched to colours already in the system palette.
        EXPECT_EQ(entries[i].peFlags, (i >= 10 && i <= 245) ? PC_NOCOLLAPSE : 0) << i;
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(DibCopy, EightBitCopyTakesTableAndANewOwnedPaletteEvenWhenNothingFits) {
    // Apart from (0, 0), each position just misses: column 9 and row 6 are the first ones outside
    // the 9 by 6 destination, and a 7-pixel source at -7 ends at column -1.
    struct {
        int32_t x, y;
    } positions[] = {{0, 0}, {9, 0}, {0, 6}, {-7, 0}};
    for (const auto& position : positions) {
        Image destination = MakeSource(9, 6, 8, 20);
        Image source = MakeSource(7, 5, 8, 70);
        // The handle is kept rather than the CPalette pointer, because GetObjectType can be asked
        // about a handle whose object is gone and then gives 0.
        HPALETTE oldPalette = static_cast<HPALETTE>(destination->palette->m_hObject);
        Picture before = Capture(destination.get());

        DibCopy(destination.get(), source.get(), position.x, position.y, kKeyOff);
        std::vector<BYTE> sourceBlock = HeaderBytes(source.get());
        std::vector<BYTE> destinationBlock = HeaderBytes(destination.get());
        // The table starts after the 40-byte BITMAPINFOHEADER. The headers are skipped because the
        // two images differ in size.
        EXPECT_TRUE(std::equal(sourceBlock.begin() + 40, sourceBlock.end(), destinationBlock.begin() + 40));
        EXPECT_EQ(GetObjectType(oldPalette), 0u) << "the old owned palette is deleted";
        EXPECT_EQ(destination->ownsPalette, 1);
        ExpectPaletteBuiltFromTable(destination.get());
        EXPECT_EQ(Capture(destination.get()),
                  ExpectedTransfer(before, Capture(source.get()), position.x, position.y, 0, 0, 7, 5, false));
    }
}

TEST(DibCopy, ABorrowedPaletteIsReplacedButNotDeleted) {
    Image lender = Create(4, 4, 8);
    Image destination = Create(4, 4, 8);
    Image source = MakeSource(4, 4, 8, 5);
    // The image's own palette is deleted here, since its pointer is about to be overwritten and
    // nothing else would free it. The lender is declared first and so destroyed last, which keeps
    // the borrowed palette alive throughout.
    delete destination->palette;
    destination->palette = lender->palette;
    destination->ownsPalette = 0;

    DibCopy(destination.get(), source.get(), 0, 0, kKeyOff);
    EXPECT_NE(destination->palette, lender->palette);
    EXPECT_EQ(destination->ownsPalette, 1);
    EXPECT_EQ(GetObjectType(static_cast<HPALETTE>(lender->palette->m_hObject)), DWORD(OBJ_PAL));
}

TEST(DibCopy, EqualSizesMakeEqualPicturesAndTables) {
    Image destination = Create(170, 219, 8);
    Image source = MakeSource(170, 219, 8, 33);
    DibCopy(destination.get(), source.get(), 0, 0, kKeyOff);
    Picture copy = Capture(destination.get());
    Picture original = Capture(source.get());
    // Rows are 170 pixels in 172 bytes, and the two padding bytes are not part of the transfer, so
    // each comparison stops at 170.
    for (int32_t y = 0; y < 219; ++y)
        EXPECT_EQ(memcmp(&copy.bytes[copy.Offset(0, y)], &original.bytes[original.Offset(0, y)], 170), 0) << y;
    EXPECT_EQ(HeaderBytes(destination.get()), HeaderBytes(source.get()));
    ExpectPaletteBuiltFromTable(destination.get());
}

TEST(DibCopy, TrueColorDestinationKeepsItsHeaderAndHasNoPalette) {
    Image destination = Create(6, 4, 24);
    Image source = MakeSource(6, 4, 8, 9);
    std::vector<BYTE> header = HeaderBytes(destination.get());
    Picture before = Capture(destination.get());
    DibCopy(destination.get(), source.get(), 0, 0, kKeyOn);
    EXPECT_EQ(HeaderBytes(destination.get()), header);
    EXPECT_EQ(destination->palette, nullptr);
    EXPECT_EQ(Capture(destination.get()), ExpectedTransfer(before, Capture(source.get()), 0, 0, 0, 0, 6, 4, true));
}

// A 640x480 8-bit scene and a 170x219 sprite drawn at (100, 200).
TEST(DibBlit, SpriteLandsOnStoredRows61To279Columns100To269) {
    Image scene = MakeSource(640, 480, 8, 0);
    Image sprite = MakeSource(170, 219, 8, 128);
    std::vector<BYTE> sceneBefore = PixelSnapshot(scene.get());
    std::vector<BYTE> spriteBytes = PixelSnapshot(sprite.get());

    SourceRect rect{0, 0, 170, 219};
    DibBlit(scene.get(), sprite.get(), 100, 200, &rect, kKeyOn);

    std::vector<BYTE> sceneAfter = PixelSnapshot(scene.get());
    size_t changed = 0;
    // Rows are stored bottom-up: picture rows 200 to 418 are stored rows 479 - 418 = 61 to 479 -
    // 200 = 279. The sprite's bottom row is its own stored row 0 and falls on 61. Its rows take
    // 172 bytes for 170 pixels, while the scene's 640 need no padding.
    for (size_t storedRow = 0; storedRow < 480; ++storedRow) {
        for (size_t column = 0; column < 640; ++column) {
            BYTE expected = sceneBefore[storedRow * 640 + column];
            if (storedRow >= 61 && storedRow <= 279 && column >= 100 && column <= 269) {
                BYTE spritePixel = spriteBytes[(storedRow - 61) * 172 + (column - 100)];
                if (spritePixel != 8) expected = spritePixel;
            }
            if (sceneAfter[storedRow * 640 + column] != expected) ++changed;
        }
    }
    EXPECT_EQ(changed, 0u);
    std::vector<BYTE> sceneBlock = HeaderBytes(scene.get());
    std::vector<BYTE> spriteBlock = HeaderBytes(sprite.get());
    EXPECT_TRUE(std::equal(spriteBlock.begin() + 40, spriteBlock.end(), sceneBlock.begin() + 40));
}

TEST(DibTransfers, NullImagesDoNothing) {
    Image image = MakeSource(5, 5, 8, 1);
    std::vector<BYTE> header = HeaderBytes(image.get());
    Picture before = Capture(image.get());
    // One rectangle serves both blits. Its -1 must survive each, which shows that a missing image
    // on either side stops the call before the write-back.
    SourceRect rect{0, 0, -1, -1};
    DibBlit(image.get(), nullptr, 0, 0, &rect, kKeyOff);
    DibBlit(nullptr, image.get(), 0, 0, &rect, kKeyOff);
    DibCopy(image.get(), nullptr, 0, 0, kKeyOff);
    DibCopy(nullptr, image.get(), 0, 0, kKeyOff);
    EXPECT_EQ(rect.right, -1);
    EXPECT_EQ(Capture(image.get()), before);
    EXPECT_EQ(HeaderBytes(image.get()), header);
}

}  // namespace
