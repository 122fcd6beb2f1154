// The layer's GDI objects: DIB sections and their rows, handles that are
// deleted once, palettes and the default palette's static colors.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/framework/afx.h"
#include "platform/win32.h"
#include "support/bitmap_header.h"

namespace {

using lumo_test::BitmapHeader;
using lumo_test::BitmapInfo256;

}  // namespace

TEST(DibSection, EightAndTwentyFourBitSectionsHavePaddedRows) {
    struct Case {
        LONG width, height;
        WORD bits;
        // Each row is rounded up to a multiple of 4 bytes: 170 pixels at 8 bits take 170 bytes and
        // become 172, at 24 bits they take 510 and become 512, and a single 24-bit pixel takes 3
        // and becomes 4.
        LONG stride;
    } cases[] = {{170, 219, 8, 172}, {170, 219, 24, 512}, {641, 3, 8, 644}, {1, 1, 24, 4}};
    for (const Case& c : cases) {
        BitmapInfo256 info = BitmapHeader(c.width, c.height, c.bits);
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        // The screen DC is needed only for this call and is released at once. The pixel memory
        // belongs to the bitmap, so deleting the bitmap ends the life of bits too.
        HBITMAP bitmap = CreateDIBSection(screen, info.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
        ReleaseDC(nullptr, screen);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(bits, nullptr);
        BITMAP description{};
        ASSERT_EQ(GetObject(bitmap, sizeof description, &description), int(sizeof description));
        // Both values must match the section itself: the row width including its padding, and the
        // same pixel address that the creation call handed out.
        EXPECT_EQ(description.bmWidthBytes, c.stride);
        EXPECT_EQ(description.bmBits, bits);
        // The whole stride x height area is writable pixel memory.
        memset(bits, 0xAB, size_t(c.stride) * size_t(c.height));
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST(DibSection, ImpossibleSizesReturnNull) {
    struct Case {
        // Zero and negative widths are covered as well as sizes that overflow. At 100000 x 100000
        // one row is only 300000 bytes, but the product is 30,000,000,000, which no longer fits in
        // 32 bits, so checking the row alone is not enough.
        LONG width, height;
    } cases[] = {{0, 10}, {10, 0}, {-5, 10}, {0x7FFFFFFF, 0x7FFFFFFF}, {100000, 100000}};
    for (const Case& c : cases) {
        BitmapInfo256 info = BitmapHeader(c.width, c.height, 24);
        // Starts as a non-null value so that the last check proves the failing call itself cleared
        // the pointer.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, info.info(), DIB_RGB_COLORS, &bits, nullptr, 0),
                  nullptr)
            << c.width << "x" << c.height;
        EXPECT_EQ(bits, nullptr);
    }
}

// Nothing is created between the two deletions, so the old handle value cannot have been given to
// a new object. The second call must therefore recognise a dead handle, and null is refused in the
// same way.
TEST(DeleteObject, DeadHandleIsRefusedNotFreedTwice) {
    BitmapInfo256 info = BitmapHeader(4, 4, 8);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, info.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(Palette, EntriesComeBackAsCreated) {
    // LOGPALETTE already contains one entry, so room for 255 more gives 256 in all.
    std::vector<BYTE> memory(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(memory.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 256;
    // The three channels follow different formulas, so swapped channels would show up: entry 3 is
    // red 3, green 252, blue 1 with PC_NOCOLLAPSE, since 3 is odd.
    for (int i = 0; i < 256; ++i)
        logical->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), BYTE(i / 2), BYTE(i % 2 ? PC_NOCOLLAPSE : 0)};
    HPALETTE palette = CreatePalette(logical);
    ASSERT_NE(palette, nullptr);
    // A count of zero with no buffer asks only for the number of entries.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 256u);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
    EXPECT_EQ(memcmp(entries, logical->palPalEntry, sizeof entries), 0);
    // Entries 250 to 255 are the only ones left, so 6 of the 20 requested are returned.
    EXPECT_EQ(GetPaletteEntries(palette, 250, 20, entries), 6u);  // cut at the end
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(CPaletteObject, DeletingTheObjectDeletesItsPalette) {
    LOGPALETTE logical{0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE handle = CreatePalette(&logical);
    {
        CPalette palette;
        // Attach hands the handle over to the object, whose destructor deletes it at the closing
        // brace. The handle must not be deleted separately inside this scope.
        ASSERT_TRUE(palette.Attach(handle));
    }
    EXPECT_FALSE(DeleteObject(handle));  // already gone with its object
}

TEST(DefaultPalette, HoldsTheTwentyStaticColors) {
    HPALETTE palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    PALETTEENTRY entries[20];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 20, entries), 20u);
    EXPECT_EQ(entries[6].peGreen, 128);
    EXPECT_EQ(entries[8].peRed, 192);
    EXPECT_EQ(entries[8].peGreen, 220);
    EXPECT_EQ(entries[19].peBlue, 255);
    EXPECT_TRUE(DeleteObject(palette));  // stock objects survive deletion
    // Reading the entries again shows that the TRUE from DeleteObject did not mean that the shared
    // palette was freed.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 20, entries), 20u);
}
