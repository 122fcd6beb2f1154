// The committed icon (101) and the blank cursor (102).
#include <gtest/gtest.h>

#include "bmp_reader.h"

namespace arttest {
namespace {

// The accessors read the first directory entry, which begins at byte 6 after three 16-bit header
// words. info() follows the image offset stored in that entry, so it is only meaningful once the
// offset has been checked against the file size.
struct IconFile {
    Bytes b;
    uint16_t type() const { return U16(b, 2); }
    uint16_t count() const { return U16(b, 4); }
    uint32_t imageOffset() const { return U32(b, 6 + 12); }
    uint32_t imageBytes() const { return U32(b, 6 + 8); }
    uint32_t info(size_t offset) const { return U32(b, imageOffset() + offset); }
};

TEST(BlankCursor, IsOneTransparentMonochromeImageWithItsHotSpotAtTheCorner) {
    IconFile cur{ReadBytes(ResPath("blank.cur"))};
    // 22 bytes are the 6-byte header plus one 16-byte entry; the fixed-offset reads below need
    // them.
    ASSERT_GE(cur.b.size(), 22u);
    EXPECT_EQ(U16(cur.b, 0), 0);
    EXPECT_EQ(cur.type(), 2);
    EXPECT_EQ(cur.count(), 1);
    EXPECT_EQ(cur.b[6], 32);
    EXPECT_EQ(cur.b[7], 32);
    EXPECT_EQ(U16(cur.b, 6 + 4), 0) << "hot spot x";
    EXPECT_EQ(U16(cur.b, 6 + 6), 0) << "hot spot y";
    ASSERT_EQ(cur.imageOffset() + cur.imageBytes(), cur.b.size());
    EXPECT_EQ(cur.info(0), 40u);
    EXPECT_EQ(cur.info(4), 32u);
    EXPECT_EQ(cur.info(8), 64u) << "height counts the XOR image and the AND mask";
    EXPECT_EQ(U16(cur.b, cur.imageOffset() + 14), 1) << "bit count";
    // After the 40-byte header come two 4-byte colours, then two masks of 32 rows at 4 bytes, 128
    // bytes each.
    const size_t xorAt = cur.imageOffset() + 40 + 2 * 4, andAt = xorAt + 128;
    ASSERT_EQ(andAt + 128, cur.b.size());
    // XOR 0 with AND 1 leaves a screen pixel as it was, so these bytes make the whole cursor
    // invisible.
    for (size_t i = 0; i < 128; ++i) {
        EXPECT_EQ(cur.b[xorAt + i], 0x00) << "XOR byte " << i;
        EXPECT_EQ(cur.b[andAt + i], 0xFF) << "AND byte " << i;
    }
}

TEST(ProgramIcon, IsOne16ColorImageOfLumosFace) {
    IconFile ico{ReadBytes(ResPath("lumo.ico"))};
    ASSERT_GE(ico.b.size(), 22u);
    EXPECT_EQ(ico.type(), 1);
    EXPECT_EQ(ico.count(), 1);
    EXPECT_EQ(ico.b[6], 32);
    EXPECT_EQ(ico.b[7], 32);
    EXPECT_EQ(ico.b[8], 16) << "colour count";
    ASSERT_EQ(ico.imageOffset() + ico.imageBytes(), ico.b.size());
    EXPECT_EQ(ico.info(8), 64u);
    EXPECT_EQ(U16(ico.b, ico.imageOffset() + 14), 4) << "bit count";
    // The table is 16 entries of 4 bytes; a 4-bit row takes 16 bytes and a mask row 4.
    const size_t tableAt = ico.imageOffset() + 40, xorAt = tableAt + 64, andAt = xorAt + 32 * 16;
    ASSERT_EQ(andAt + 32 * 4, ico.b.size());

    // The face is mostly opaque, the corners transparent, and pink hair shows.
    int opaque = 0, pink = 0;
    for (int row = 0; row < 32; ++row)
        for (int x = 0; x < 32; ++x) {
            // The leftmost pixel is the highest bit: x = 10 tests 0x20 in byte 1.
            bool transparent = ico.b[andAt + row * 4 + x / 8] & (0x80 >> (x % 8));
            // An even x sits in the high half of its byte: x = 5 is the low half of byte 2.
            int index = (ico.b[xorAt + row * 16 + x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
            if (transparent) {
                EXPECT_EQ(index, 0) << "transparent pixels keep the screen unchanged";
                continue;
            }
            ++opaque;
            // Table entries are stored blue, green, red, reserved.
            const uint8_t* c = &ico.b[tableAt + 4 * index];
            int r = c[2], g = c[1], b = c[0];
            if (r > 200 && g < 190 && b > 120 && r - g > 60) ++pink;
        }
    EXPECT_GT(opaque, 400);
    EXPECT_LT(opaque, 1024 - 60);
    EXPECT_GT(pink, 60);
    // Rows 0 and 31 are the two outer rows whichever way up the image is stored; 0x80 tests the
    // leftmost pixel.
    for (int corner : {0, 31}) {
        EXPECT_TRUE(ico.b[andAt + corner * 4] & 0x80) << "row " << corner;
    }
}

}  // namespace
}  // namespace arttest
