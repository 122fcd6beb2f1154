// DibLoadResource: a bitmap resource as an 8-bit image with the resource's
// table, pixels and palette; resources of another format give none.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dib/dib_test_support.h"
#include "resources/resource_test_support.h"

namespace {

const std::string kFixtureDir = LUMO_FIXTURE_DIR;

dibtest::Image Load(WORD id) { return dibtest::Image(DibLoadResource(id)); }

// Returns a copy, so a result taken before an image is changed still holds the old pixels.
std::vector<BYTE> PixelBytes(const DibImage* image) {
    return std::vector<BYTE>(image->bits, image->bits + dibtest::PixelBytes(image));
}

}  // namespace

TEST(DibLoadResource, TakesTheResourcesTableAndPixelsAndKeepsTheBlankHeader) {
    dibtest::Image image = Load(106);
    ASSERT_TRUE(image);
    std::vector<uint8_t> resource = BitmapResourceBytes(kFixtureDir + "/japanese8.bmp");

    // The checks that follow pin the image's own header. It is not compared with the resource's
    // bytes, unlike the color table and pixels further down.
    BITMAPINFOHEADER header = dibtest::Header(image.get());
    EXPECT_EQ(header.biWidth, 5);
    EXPECT_EQ(header.biHeight, 3);
    EXPECT_EQ(header.biBitCount, 8);
    EXPECT_EQ(header.biXPelsPerMeter, 3410);
    EXPECT_EQ(header.biYPelsPerMeter, 3410);
    EXPECT_EQ(header.biClrUsed, 0u);

    std::vector<BYTE> block = dibtest::HeaderBytes(image.get());
    ASSERT_GE(block.size(), 40u + 1024u);
    // Skips the 40-byte header on both sides and compares the 256 colors of 4 bytes each. The
    // pixels then start at 40 + 1024 = 1064. For this 5 x 3 picture each row is padded to 8 bytes,
    // which leaves 24 bytes of pixels.
    EXPECT_EQ(memcmp(block.data() + 40, resource.data() + 40, 1024), 0);
    // Rows in stored order, the non-zero padding bytes included.
    EXPECT_EQ(PixelBytes(image.get()), std::vector<BYTE>(resource.begin() + 1064, resource.end()));
}

TEST(DibLoadResource, PaletteIsBuiltFromTheResourcesColors) {
    dibtest::Image image = Load(106);
    // The image is tested first, so a failed load ends the test before its palette pointer is
    // read.
    ASSERT_TRUE(image && image->palette);
    EXPECT_EQ(image->ownsPalette, 1);
    std::vector<uint8_t> resource = BitmapResourceBytes(kFixtureDir + "/japanese8.bmp");
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(static_cast<HPALETTE>(*image->palette), 0, 256, entries), 256u);
    // The indexes sit on both sides of the two limits where the flags change, 9 and 10, then 245
    // and 246, with the two ends and values further inside.
    for (size_t i : {size_t(0), size_t(8), size_t(9), size_t(10), size_t(100), size_t(245), size_t(246), size_t(255)}) {
        SCOPED_TRACE(i);
        const BYTE* quad = resource.data() + 40 + 4 * i;  // blue, green, red, reserved
        EXPECT_EQ(entries[i].peBlue, quad[0]);
        EXPECT_EQ(entries[i].peGreen, quad[1]);
        EXPECT_EQ(entries[i].peRed, quad[2]);
        // The first ten and last ten entries carry no flag; the 236 between them carry
        // PC_NOCOLLAPSE, so they get entries of their own and are not merged with matching system
        // colors.
        EXPECT_EQ(entries[i].peFlags, (i < 10 || i >= 246) ? 0 : PC_NOCOLLAPSE);
    }
}

TEST(DibLoadResource, TwoLoadsOfOneIdAreIndependent) {
    dibtest::Image first = Load(106);
    dibtest::Image second = Load(106);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->bits, second->bits);
    EXPECT_NE(first->palette, second->palette);
    // This copy must be taken before the first image is changed, or pixels shared by the two
    // images would go unnoticed.
    std::vector<BYTE> asLoaded = PixelBytes(second.get());
    DibMirror(first.get());
    DibFillRect(first.get(), 0, 0, 2, 2, 77);
    // Shows that the two edits really changed the first image; without that, an unchanged second
    // image would prove nothing.
    EXPECT_NE(PixelBytes(first.get()), asLoaded);
    EXPECT_EQ(PixelBytes(second.get()), asLoaded);
}

// A wrong format, short data, a missing number and a number used by another type all end in a null
// result. Number 145 exists, but as a dialog, so the lookup must go by type as well as by number.
TEST(DibLoadResource, ResourcesOutsideTheFormatGiveNoImage) {
    struct Case {
        WORD id;
        const char* what;
    };
    const Case cases[] = {
        {107, "a 24-bit bitmap"},
        {108, "an 8-bit bitmap whose pixels are cut short"},
        {109, "no such bitmap"},
        {145, "a dialog, not a bitmap"},
    };
    for (const Case& c : cases) EXPECT_EQ(DibLoadResource(c.id), nullptr) << c.what;
}
