// The image record, its header block and default colour table, the palette
// rule, creation limits and release.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dib_test_support.h"

using namespace dibtest;

namespace {

// The expected sizes are written out rather than computed, so the test doesn't repeat the
// arithmetic it checks. blockBytes is the 40-byte header plus, at 8 bits, 256 table entries of 4
// bytes: 40 + 1024 = 1064. stride is the row length rounded up to a multiple of 4.
struct CreateCase {
    int32_t width, height;
    int bitCount;
    size_t blockBytes, stride;
};

class DibCreateLayout : public ::testing::TestWithParam<CreateCase> {};

// The asserts on the image and the block size come first, since the checks after them read through
// both.
TEST_P(DibCreateLayout, WritesTheHeaderAndZeroesThePixels) {
    const CreateCase& c = GetParam();
    Image image = Create(c.width, c.height, c.bitCount);
    ASSERT_TRUE(image);
    std::vector<BYTE> block = HeaderBytes(image.get());
    ASSERT_EQ(block.size(), c.blockBytes);

    BITMAPINFOHEADER header = Header(image.get());
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, c.width);
    EXPECT_EQ(header.biHeight, c.height);
    EXPECT_EQ(header.biPlanes, 1);
    EXPECT_EQ(header.biBitCount, c.bitCount);
    EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
    // Zero is valid here because the pixels are uncompressed (BI_RGB). Likewise a biClrUsed of
    // zero means the full table for the bit count, not an empty one.
    EXPECT_EQ(header.biSizeImage, 0u);
    EXPECT_EQ(header.biXPelsPerMeter, 3410);
    EXPECT_EQ(header.biYPelsPerMeter, 3410);
    EXPECT_EQ(header.biClrUsed, 0u);
    EXPECT_EQ(header.biClrImportant, 0u);

    EXPECT_EQ(Stride(image.get()), c.stride);
    std::vector<BYTE> pixels = PixelSnapshot(image.get());
    // The comparison covers whole rows, so the padding bytes at the end of each row must be zero
    // too: 170 pixels at 8 bits leave 2 of them per row.
    EXPECT_EQ(pixels, std::vector<BYTE>(c.stride * size_t(c.height), 0));
    EXPECT_EQ(image->palette != nullptr, c.bitCount == 8);
    // The flag is set for 24-bit images as well, where there is no palette, so it can't be used to
    // tell whether one exists.
    EXPECT_EQ(image->ownsPalette, 1);
}

// Widths that need padding sit beside one that doesn't: 640 stays 640, 170 becomes 172, 170 * 3 =
// 510 becomes 512, 5 * 3 = 15 becomes 16, and a single 8-bit pixel still takes 4 bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, DibCreateLayout,
                         ::testing::Values(CreateCase{640, 480, 8, 1064, 640}, CreateCase{170, 219, 8, 1064, 172},
                                           CreateCase{170, 219, 24, 40, 512}, CreateCase{5, 3, 24, 40, 16},
                                           CreateCase{1, 1, 8, 1064, 4}),
                         [](const ::testing::TestParamInfo<CreateCase>& info) {
                             // The bit count has to be in the name: 170x219 occurs at both depths,
                             // and GoogleTest requires unique names within a suite.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "x" +
                                    std::to_string(info.param.bitCount);
                         });

}  // namespace

namespace {

struct StaticEntry {
    size_t index;
    BYTE red, green, blue;
};

// Ten entries at each end of the table; indices 10 to 245 are absent because they are expected to
// be black.
constexpr StaticEntry kStaticEntries[20] = {
    {0, 0, 0, 0},         {1, 128, 0, 0},       {2, 0, 128, 0},       {3, 128, 128, 0},     {4, 0, 0, 128},
    {5, 128, 0, 128},     {6, 0, 128, 128},     {7, 192, 192, 192},   {8, 192, 220, 192},   {9, 166, 202, 240},
    {246, 255, 251, 240}, {247, 160, 160, 164}, {248, 128, 128, 128}, {249, 255, 0, 0},     {250, 0, 255, 0},
    {251, 255, 255, 0},   {252, 0, 0, 255},     {253, 255, 0, 255},   {254, 0, 255, 255},   {255, 255, 255, 255},
};

TEST(DibCreate, EightBitTableHoldsTheStaticColorsAndBlackElsewhere) {
    Image image = Create(640, 480, 8);
    ASSERT_TRUE(image);
    // Starting from zeros also fixes the fourth, reserved byte of every entry at 0, since the loop
    // sets only three of the four.
    std::vector<BYTE> expected(1024, 0);
    for (const StaticEntry& entry : kStaticEntries) {
        // Table entries lie in memory as blue, green, red, the reverse of the order in
        // StaticEntry. Entry 9 (166, 202, 240) therefore gives bytes 36 to 38 the values 240, 202,
        // 166.
        expected[4 * entry.index + 0] = entry.blue;
        expected[4 * entry.index + 1] = entry.green;
        expected[4 * entry.index + 2] = entry.red;
    }
    std::vector<BYTE> block = HeaderBytes(image.get());
    EXPECT_EQ(std::vector<BYTE>(block.begin() + 40, block.end()), expected);
}

// Compares the palette with the image's own table, so it shows that the two agree but not that the
// colours are right; the test above and PaletteRule check against literal values.
TEST(DibCreate, EightBitPaletteFollowsTheTableWithStaticEntriesUncollapsedOnlyInTheMiddle) {
    Image image = Create(16, 16, 8);
    ASSERT_TRUE(image && image->palette);
    std::vector<PALETTEENTRY> entries = PaletteEntries(image->palette);
    ASSERT_EQ(entries.size(), 256u);
    for (size_t i = 0; i < 256; ++i) {
        RGBQUAD color = ColorEntry(image.get(), i);
        EXPECT_EQ(entries[i].peRed, color.rgbRed) << i;
        EXPECT_EQ(entries[i].peGreen, color.rgbGreen) << i;
        EXPECT_EQ(entries[i].peBlue, color.rgbBlue) << i;
        // PC_NOCOLLAPSE keeps GDI from matching an entry to an equal colour already in the system
        // palette. Without it the many black entries in the middle would all collapse into one.
        EXPECT_EQ(entries[i].peFlags, (i >= 10 && i <= 245) ? PC_NOCOLLAPSE : 0) << i;
    }
}

struct PaletteFlagCase {
    size_t index;
    BYTE red, green, blue, flags;
};

// Pins both edges of the flagged range, 9 against 10 and 245 against 246, where an off-by-one in
// the rule would show.
class PaletteRule : public ::testing::TestWithParam<PaletteFlagCase> {};

TEST_P(PaletteRule, EntryTakesColorAndFlags) {
    const PaletteFlagCase& c = GetParam();
    Image image = Create(4, 4, 8);
    ASSERT_TRUE(image);
    std::vector<PALETTEENTRY> entries = PaletteEntries(image->palette);
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[c.index].peRed, c.red);
    EXPECT_EQ(entries[c.index].peGreen, c.green);
    EXPECT_EQ(entries[c.index].peBlue, c.blue);
    EXPECT_EQ(entries[c.index].peFlags, c.flags);
}

INSTANTIATE_TEST_SUITE_P(DefaultTable, PaletteRule,
                         ::testing::Values(PaletteFlagCase{8, 192, 220, 192, 0},
                                           PaletteFlagCase{9, 166, 202, 240, 0},
                                           PaletteFlagCase{10, 0, 0, 0, PC_NOCOLLAPSE},
                                           PaletteFlagCase{245, 0, 0, 0, PC_NOCOLLAPSE},
                                           PaletteFlagCase{246, 255, 251, 240, 0}),
                         [](const ::testing::TestParamInfo<PaletteFlagCase>& info) {
                             return "Index" + std::to_string(info.param.index);
                         });

TEST(DibPaletteFromHeader, ReadsTheTableThatFollowsTheHeader) {
    // DibPaletteFromHeader gets only the header's address and reads on past it, so the colours
    // must follow without a gap. They do: the header is 40 bytes and RGBQUAD needs no padding
    // before it.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info{};
    info.header.biSize = 40;
    info.header.biBitCount = 8;
    // RGBQUAD's fields run blue, green, red, so this is red 10, green 20, blue 30.
    info.colors[100] = RGBQUAD{30, 20, 10, 0};
    std::unique_ptr<CPalette> palette(DibPaletteFromHeader(&info.header));
    ASSERT_TRUE(palette);
    std::vector<PALETTEENTRY> entries = PaletteEntries(palette.get());
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[100].peRed, 10);
    EXPECT_EQ(entries[100].peGreen, 20);
    EXPECT_EQ(entries[100].peBlue, 30);
    EXPECT_EQ(entries[100].peFlags, PC_NOCOLLAPSE);
}

// Every entry of two-, 16- and 256-colour tables, each a colour of its own,
// so that an entry taken from a neighbour or a lost flag shows.
TEST(DibPaletteFromHeader, EveryEntryTakesItsOwnColorAndTheFlagsOfItsPlace) {
    for (WORD bitCount : {1, 4, 8}) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info{};
        info.header.biSize = 40;
        info.header.biBitCount = bitCount;
        const size_t count = size_t(1) << bitCount;
        // The sums wrap at 256, yet each entry stays distinct: entry 100 has red 703 - 512 = 191,
        // green 155 and blue 100. The reserved byte i | 1 is never zero, so copying it into
        // peFlags would fail the flag check. All 256 entries are filled even for smaller tables,
        // so the bit count alone must limit the palette.
        for (size_t i = 0; i < 256; ++i) info.colors[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7 + 3), BYTE(i | 1)};
        std::unique_ptr<CPalette> palette(DibPaletteFromHeader(&info.header));
        ASSERT_TRUE(palette) << bitCount;
        std::vector<PALETTEENTRY> entries = PaletteEntries(palette.get());
        ASSERT_EQ(entries.size(), count) << bitCount;
        for (size_t i = 0; i < count; ++i) {
            // The rule goes by index, whatever the table's size: a 2-entry palette has no flagged
            // entry, while a 16-entry one has flags on 10 to 15.
            const BYTE flags = (i < 10 || i >= 246) ? 0 : PC_NOCOLLAPSE;
            EXPECT_EQ(entries[i].peRed, BYTE(i * 7 + 3)) << bitCount << " bits, entry " << i;
            EXPECT_EQ(entries[i].peGreen, BYTE(255 - i)) << bitCount << " bits, entry " << i;
            EXPECT_EQ(entries[i].peBlue, BYTE(i)) << bitCount << " bits, entry " << i;
            EXPECT_EQ(entries[i].peFlags, flags) << bitCount << " bits, entry " << i;
        }
    }
}

TEST(DibPaletteFromHeader, NoTableNoPalette) {
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biBitCount = 24;
    EXPECT_EQ(DibPaletteFromHeader(&header), nullptr);
}

TEST(DibColorCount, FollowsTheBitCountOnly) {
    const struct {
        WORD bitCount;
        WORD count;
    } cases[] = {{1, 2}, {4, 16}, {8, 256}, {16, 0}, {24, 0}, {32, 0}, {0, 0}};
    for (const auto& c : cases) {
        BITMAPINFOHEADER header{};
        header.biBitCount = c.bitCount;
        header.biClrUsed = 7;  // not consulted
        EXPECT_EQ(DibColorCount(&header), c.count) << c.bitCount;
        // Four bytes per entry: 256 colours take 1024 bytes, and depths without a table take 0.
        EXPECT_EQ(DibColorTableBytes(&header), 4 * c.count) << c.bitCount;
    }
}

// Besides zero and negative sizes, these are products that leave the signed 32-bit range. 46341 x
// 46341 at 8 bits has a stride of 46344 and needs 2147627304 bytes, above 2147483647. At 24 bits,
// 715827883 * 3 = 2147483649 is already too large for one row.
TEST(DibCreate, RefusesSizesWithoutPixelsOrBeyondTheAddressableRange) {
    const struct {
        int32_t width, height;
        int bitCount;
    } cases[] = {
        {0, 10, 8},          {10, 0, 8},       {-5, 10, 8},      {10, -5, 24},       {INT32_MIN, 1, 8},
        {INT32_MAX, 1, 8},   {INT32_MAX, 1, 24}, {1, INT32_MAX, 8}, {46341, 46341, 8}, {26755, 26755, 24},
        {715827883, 1, 24},  {INT32_MAX, INT32_MAX, 24},
    };
    for (const auto& c : cases) {
        DibImage* image = DibCreate(c.width, c.height, c.bitCount == 24);
        EXPECT_EQ(image, nullptr) << c.width << "x" << c.height << "x" << c.bitCount;
        if (image) ImageDeleter()(image);
    }
}

TEST(DibFree, ReleasesEverythingOnceAndIsHarmlessTwice) {
    DibImage* image = DibCreate(8, 8, 0);
    ASSERT_TRUE(image);
    // The handles are copied first because DibFree clears the fields, and the checks below need
    // the old values to ask GDI and the heap about them.
    HBITMAP bitmap = image->bitmap;
    HPALETTE palette = static_cast<HPALETTE>(image->palette->m_hObject);
    HGLOBAL block = image->headerBlock;
    BYTE* bits = image->bits;

    image->DibFree();
    EXPECT_EQ(image->bitmap, nullptr);
    EXPECT_EQ(image->palette, nullptr);
    EXPECT_EQ(image->headerBlock, nullptr);
    // A non-null bits pointer is thus no sign of a live image: after DibFree it points at released
    // pixels and must not be read.
    EXPECT_EQ(image->bits, bits);  // left as it was
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GetObjectType(palette), 0u);
    EXPECT_EQ(GlobalSize(block), 0u);

    image->DibFree();
    EXPECT_EQ(image->bitmap, nullptr);
    EXPECT_EQ(image->headerBlock, nullptr);
    // DibFree releases what the record holds, not the record itself.
    delete image;
}

TEST(DibFree, KeepsAPaletteTheImageDoesNotOwn) {
    Image owner = Create(4, 4, 8);
    DibImage* borrower = DibCreate(4, 4, 0);
    ASSERT_TRUE(owner && borrower);
    // The borrower's own palette must go before the pointer is overwritten, or nothing could
    // release it any more.
    delete borrower->palette;
    borrower->palette = owner->palette;
    // With the flag still 1, DibFree would delete the palette that owner goes on using.
    borrower->ownsPalette = 0;
    borrower->DibFree();
    delete borrower;
    EXPECT_EQ(GetObjectType(static_cast<HPALETTE>(owner->palette->m_hObject)), DWORD(OBJ_PAL));
}

TEST(DibFree, FreshRecordHasNothingToRelease) {
    DibImage image;
    EXPECT_EQ(image.bitmap, nullptr);
    EXPECT_EQ(image.palette, nullptr);
    EXPECT_EQ(image.headerBlock, nullptr);
    EXPECT_EQ(image.ownsPalette, 1);
    image.DibFree();
    EXPECT_EQ(image.bitmap, nullptr);
}

TEST(DibDestroy, ReleasesTheImageAndLeavesThePointerNull) {
    DibImage* image = DibCreate(8, 8, 0);
    ASSERT_TRUE(image);
    HBITMAP bitmap = image->bitmap;
    HPALETTE palette = static_cast<HPALETTE>(image->palette->m_hObject);
    HGLOBAL block = image->headerBlock;

    // Takes the caller's pointer by reference and clears it, so no delete follows here, unlike
    // after DibFree.
    DibDestroy(image);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GetObjectType(palette), 0u);
    EXPECT_EQ(GlobalSize(block), 0u);

    DibDestroy(image);  // nothing left to release
    EXPECT_EQ(image, nullptr);
}

TEST(DibGetSize, ReportsWidthAndHeightOrOneByOneWithoutAnImage) {
    Image image = Create(170, 59, 8);
    // Sevens in every field show that left and top are written too, not just assumed to be zero.
    RECT size{7, 7, 7, 7};
    DibGetSize(image.get(), &size);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.right, 170);
    EXPECT_EQ(size.bottom, 59);

    DibGetSize(nullptr, &size);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.right, 1);
    EXPECT_EQ(size.bottom, 1);
}

TEST(DibCopyColorTable, CopiesAllEntriesAndLeavesThePalette) {
    Image source = Create(4, 4, 8);
    Image destination = Create(4, 4, 8);
    // Entry 100 gets the values 100, 155 and 50, none of them zero, while the default palette is
    // black there. A copy that also refreshed the palette would therefore change peRed below.
    for (size_t i = 0; i < 256; ++i) SetColorEntry(source.get(), i, BYTE(i), BYTE(255 - i), BYTE(i / 2));
    CPalette* palette = destination->palette;
    std::vector<PALETTEENTRY> before = PaletteEntries(palette);

    DibCopyColorTable(destination.get(), source.get());
    std::vector<BYTE> sourceBlock = HeaderBytes(source.get());
    std::vector<BYTE> destinationBlock = HeaderBytes(destination.get());
    EXPECT_EQ(destinationBlock, sourceBlock);  // same size, so the header is equal too
    EXPECT_EQ(destination->palette, palette);
    EXPECT_EQ(PaletteEntries(palette).size(), before.size());
    EXPECT_EQ(PaletteEntries(palette)[100].peRed, before[100].peRed);
}

TEST(DibCopyColorTable, LeavesATrueColorDestinationAlone) {
    Image source = Create(4, 4, 8);
    Image destination = Create(4, 4, 24);
    std::vector<BYTE> before = HeaderBytes(destination.get());
    // The destination's block is only the 40-byte header, so copying 1024 bytes of table would run
    // past its end.
    DibCopyColorTable(destination.get(), source.get());
    EXPECT_EQ(HeaderBytes(destination.get()), before);
    // Neither call has a result to check; they need only return without touching the missing
    // image.
    DibCopyColorTable(nullptr, source.get());
    DibCopyColorTable(source.get(), nullptr);
}

}  // namespace

// The bounds of what a keyed draw puts down: the extreme non-key pixels.
TEST(DibOpaqueBounds, HoldsEveryPixelThatIsNotTheKey) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> figure;  // pixels that are not index 8
        RECT bounds;
    };
    // right and bottom are exclusive, so the single pixel (4, 3) gives {4, 3, 5, 4}. The diagonal
    // spans x 2 to 9 and y 1 to 5, which gives {2, 1, 10, 6}: left and top come from different
    // pixels.
    const Case cases[] = {
        {"all key", {}, {0, 0, 0, 0}},
        {"one pixel", {{4, 3}}, {4, 3, 5, 4}},
        {"corners", {{0, 0}, {12, 6}}, {0, 0, 13, 7}},
        {"a diagonal", {{2, 5}, {3, 4}, {9, 1}}, {2, 1, 10, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A width of 13 leaves 3 padding bytes per row, which stay 0 and so differ from the key. A
        // scan over the stride instead of the width would count them and push right out to 16.
        Image image = Create(13, 7, 8);
        // New pixels are index 0, which is not the key, so the whole image must be filled with the
        // key before the figure is drawn.
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 13; ++x) *PixelAt(image.get(), x, y) = kKeyIndex;
        for (const auto& [x, y] : c.figure) *PixelAt(image.get(), x, y) = 0;
        // No case expects -1, so a field that is left unwritten shows, even when the result is the
        // empty rectangle.
        RECT bounds{-1, -1, -1, -1};
        DibOpaqueBounds(image.get(), &bounds);
        EXPECT_EQ(bounds.left, c.bounds.left);
        EXPECT_EQ(bounds.top, c.bounds.top);
        EXPECT_EQ(bounds.right, c.bounds.right);
        EXPECT_EQ(bounds.bottom, c.bounds.bottom);
    }
}

TEST(DibOpaqueBounds, TrueColorAndMissingImagesHaveNone) {
    Image trueColor = Create(5, 5, 24);
    RECT bounds{1, 1, 1, 1};
    DibOpaqueBounds(trueColor.get(), &bounds);
    EXPECT_TRUE(bounds.left == 0 && bounds.top == 0 && bounds.right == 0 && bounds.bottom == 0);
    bounds = RECT{1, 1, 1, 1};
    DibOpaqueBounds(nullptr, &bounds);
    EXPECT_TRUE(bounds.left == 0 && bounds.top == 0 && bounds.right == 0 && bounds.bottom == 0);
}
