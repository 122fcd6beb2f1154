// The desktop capture over screens of every depth, simulated in memory.
#include "capture/capture.h"

#include <vector>

#include "capture_test_support.h"

using namespace capture_test;

namespace {

// The variable exists for its initialiser, which registers the environment before main runs.
// GoogleTest owns the object, so it must not be deleted here.
const ::testing::Environment* const kNoDisplay = ::testing::AddGlobalTestEnvironment(new NoDisplayEnvironment);

// A true-colour screen picture in which every pixel differs.
uint32_t Pattern(int x, int y) { return uint32_t((x * 7) & 255) << 16 | uint32_t((y * 5) & 255) << 8 | uint32_t((x + y) & 255); }

// Red rises while green falls, so no two entries are equal and a shifted, reversed or
// channel-swapped table shows up. Entry 100 is (100, 155, 50).
std::vector<PALETTEENTRY> RampPalette() {
    std::vector<PALETTEENTRY> entries(256);
    for (int i = 0; i < 256; ++i) entries[size_t(i)] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    return entries;
}

}  // namespace

TEST(CaptureScreenToDib, TrueColorScreensGiveTwentyFourBitBlocks) {
    for (int bits : {16, 24, 32}) {
        ScopedScreen screen(40, 30, bits, Pattern);
        // Counted after the screen's own bitmap is made, so the difference at the end is due to
        // the capture alone.
        size_t live = LiveObjects();
        PackedDibView dib(CaptureScreenToDib(RECT{0, 0, 40, 30}));
        // Must be fatal: header() and the pixel readers dereference the locked pointer, which is
        // null for an invalid view.
        ASSERT_TRUE(dib.valid()) << bits;
        const BITMAPINFOHEADER& header = dib.header();
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, 40);
        EXPECT_EQ(header.biHeight, 30);
        EXPECT_EQ(header.biPlanes, 1);
        EXPECT_EQ(header.biBitCount, 24);
        EXPECT_EQ(header.biCompression, DWORD(BI_RGB));
        EXPECT_EQ(header.biClrUsed, 0u);
        // 40 pixels of 3 bytes make 120, already a multiple of four, so these rows have no
        // padding.
        EXPECT_EQ(header.biSizeImage, 120u * 30u);
        // The pixels start right after the header and fill the block.
        EXPECT_EQ(dib.pixelOffset(), 40u);
        EXPECT_EQ(dib.blockSize(), 40u + 120u * 30u);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                uint32_t got = dib.Rgb(x, y), expected = Pattern(x, y);
                if (bits == 16) {
                    // A 16-bit screen keeps 5 or 6 bits of a channel. Losing three low bits can
                    // shift a value by up to 7, for instance 255 to 248, hence the tolerance per
                    // channel.
                    for (int shift : {0, 8, 16})
                        ASSERT_NEAR(int((got >> shift) & 255), int((expected >> shift) & 255), 7) << x << "," << y;
                } else {
                    ASSERT_EQ(got, expected) << bits << " bits at " << x << "," << y;
                }
            }
        // Only the returned block is left behind.
        EXPECT_EQ(LiveObjects(), live + 1);
    }
}

TEST(CaptureScreenToDib, EightBitScreenGivesItsIndicesAndSystemPalette) {
    // The width of 50 isn't a multiple of four, so each row of the result needs two padding bytes.
    // A capture that ignored them would skew the picture from the second row on.
    ScopedScreen screen(50, 20, 8, [](int x, int y) { return uint32_t((x + 3 * y) & 255); }, RampPalette());
    PackedDibView dib(CaptureScreenToDib(RECT{0, 0, 50, 20}));
    ASSERT_TRUE(dib.valid());
    EXPECT_EQ(dib.header().biBitCount, 8);
    EXPECT_EQ(dib.header().biClrUsed, 0u);
    EXPECT_EQ(dib.header().biSizeImage, 52u * 20u);
    // 256 colour entries, then the pixels at 1064.
    EXPECT_EQ(dib.pixelOffset(), 1064u);
    EXPECT_EQ(dib.blockSize(), 1064u + 52u * 20u);
    std::vector<PALETTEENTRY> ramp = RampPalette();
    for (int i = 0; i < 256; ++i) {
        // RGBQUAD stores blue first and PALETTEENTRY red first; the RgbOf overloads bring both to
        // 0xRRGGBB before comparing.
        EXPECT_EQ(RgbOf(dib.table()[i]), RgbOf(ramp[size_t(i)])) << i;
        EXPECT_EQ(dib.table()[i].rgbReserved, 0);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(dib.Index(x, y), unsigned((x + 3 * y) & 255)) << x << "," << y;
}

TEST(CaptureScreenToDib, ShallowScreensGiveFourAndOneBitBlocks) {
    struct Case {
        int bits;
        size_t entries;
    } cases[] = {{4, 16}, {1, 2}};
    for (const Case& c : cases) {
        // The mask keeps the pattern within the depth: 15 for 4 bits, 1 for 1 bit.
        unsigned mask = (1u << c.bits) - 1;
        // At 37 pixels the last used byte of a row is only partly filled at both depths, which
        // exercises the packing at the row's end.
        ScopedScreen screen(37, 9, c.bits, [mask](int x, int y) { return uint32_t(x * 3 + y) & mask; });
        PackedDibView dib(CaptureScreenToDib(RECT{0, 0, 37, 9}));
        ASSERT_TRUE(dib.valid()) << c.bits;
        EXPECT_EQ(dib.header().biBitCount, c.bits);
        EXPECT_EQ(dib.tableEntries(), c.entries);
        // Rows are rounded up to 32 bits: 37 pixels take 148 bits or 20 bytes at 4 bits, and 37
        // bits or 8 bytes at 1 bit.
        size_t stride = (size_t(c.bits) * 37 + 31) / 32 * 4;
        EXPECT_EQ(dib.header().biSizeImage, stride * 9);
        EXPECT_EQ(dib.blockSize(), 40 + c.entries * 4 + stride * 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 37; ++x) ASSERT_EQ(dib.Index(x, y), unsigned(x * 3 + y) & mask) << c.bits << ": " << x << "," << y;
        // The colours are the device's fixed ones: white last.
        EXPECT_EQ(RgbOf(dib.table()[c.entries - 1]), 0xFFFFFFu);
    }
}

TEST(CaptureScreenToDib, RectangleIsClampedToTheScreen) {
    // left and top give the screen position of the first captured pixel, width and height the size
    // that remains. The first case loses 10 columns and 5 rows, leaving 30 by 20 from the corner.
    struct Case {
        RECT rect;
        LONG left, top, width, height;  // the on-screen part
    } cases[] = {
        {{-10, -5, 30, 20}, 0, 0, 30, 20},    // negative origin
        {{50, 40, 200, 100}, 50, 40, 30, 20},  // beyond right and bottom
        {{-3, 7, 100, 8}, 0, 7, 80, 1},        // both sides
        {{0, 0, 80, 60}, 0, 0, 80, 60},        // the whole screen
    };
    ScopedScreen screen(80, 60, 32, Pattern);
    for (const Case& c : cases) {
        PackedDibView dib(CaptureScreenToDib(c.rect));
        ASSERT_TRUE(dib.valid());
        EXPECT_EQ(dib.header().biWidth, c.width);
        EXPECT_EQ(dib.header().biHeight, c.height);
        // Comparing against the clamped origin catches a capture that has the right size but
        // starts at the wrong place.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) ASSERT_EQ(dib.Rgb(x, y), Pattern(c.left + x, c.top + y)) << x << "," << y;
    }
}

TEST(CaptureScreenToDib, NothingToCaptureGivesNoBlock) {
    ScopedScreen screen(80, 60, 32, Pattern);
    size_t live = LiveObjects();
    // In order: zero width, right edge left of the left edge, wholly beyond the right, wholly
    // beyond the upper left corner, and wholly below the 60 rows.
    for (RECT rect : {RECT{10, 10, 10, 20}, RECT{10, 20, 5, 30}, RECT{100, 0, 200, 10}, RECT{-50, -50, -1, -1},
                      RECT{0, 70, 10, 90}})
        EXPECT_EQ(CaptureScreenToDib(rect), nullptr) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    EXPECT_EQ(LiveObjects(), live);
}

// Depends on no ScopedScreen being alive and on DISPLAY having been unset by the environment
// registered above.
TEST(CaptureScreenToDib, NoDisplayGivesNoBlock) {
    size_t live = LiveObjects();
    EXPECT_EQ(CaptureScreenToDib(RECT{0, 0, 640, 480}), nullptr);
    EXPECT_EQ(LiveObjects(), live);
}

TEST(ScreenColorCount, IsTwoToThePowerOfTheDepthWithoutOverflow) {
    // The count is 64 bits wide because 2 to the power of 32 doesn't fit in 32 bits; that last
    // case would fail with a 32-bit shift or result.
    struct Case {
        int bits;
        uint64_t count;
    } cases[] = {{1, 2}, {4, 16}, {8, 256}, {16, 65536}, {24, 1u << 24}, {32, uint64_t{1} << 32}};
    for (const Case& c : cases) {
        ScopedScreen screen(2, 2, c.bits, [](int, int) { return 0u; });
        // The context has to be taken while the simulated screen is in place, and is released
        // before the next depth replaces it.
        HDC dc = GetDC(nullptr);
        EXPECT_EQ(ScreenColorCount(dc), c.count) << c.bits;
        ReleaseDC(nullptr, dc);
    }
}

TEST(SnapshotSystemPalette, HoldsTheSystemPaletteOfAnEightBitScreen) {
    ScopedScreen screen(2, 2, 8, [](int, int) { return 0u; }, RampPalette());
    size_t live = LiveObjects();
    CPalette* palette = SnapshotSystemPalette();
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[256];
    // Fatal, since the loop below reads all 256 entries and a shorter answer would leave some
    // uninitialised.
    ASSERT_EQ(GetPaletteEntries(*palette, 0, 256, entries), 256u);
    std::vector<PALETTEENTRY> ramp = RampPalette();
    for (int i = 0; i < 256; ++i) EXPECT_EQ(RgbOf(entries[i]), RgbOf(ramp[size_t(i)])) << i;
    // The snapshot belongs to the caller. Deleting it must bring the live count back to its start,
    // so the palette object has to release its handle too.
    delete palette;
    EXPECT_EQ(LiveObjects(), live);
}

// Handles carry a serial number above their low byte that grows with every
// block made: two probes one apart mean nothing was allocated between them.
uint64_t BlocksMadeDuring(const std::function<void()>& run) {
    // Both probes stay allocated until the subtraction is done, and are freed only afterwards.
    HGLOBAL before = GlobalAlloc(GMEM_MOVEABLE, 1);
    run();
    HGLOBAL after = GlobalAlloc(GMEM_MOVEABLE, 1);
    // The shift drops the low byte and leaves the serial number. The final 1 taken off is the
    // second probe itself: serials 7 and 9 mean 9 - 7 - 1 = 1 block in between.
    uint64_t made = (reinterpret_cast<uintptr_t>(after) >> 8) - (reinterpret_cast<uintptr_t>(before) >> 8) - 1;
    GlobalFree(before);
    GlobalFree(after);
    return made;
}

TEST(SnapshotSystemPalette, DeepScreensHaveNoSnapshotAndAllocateNothing) {
    for (int bits : {16, 24, 32}) {
        ScopedScreen screen(2, 2, bits, [](int, int) { return 0u; });
        size_t live = LiveObjects();
        // The serial check adds to the live count: a block allocated and freed again within the
        // call would leave the live count unchanged but still raise the serial.
        EXPECT_EQ(BlocksMadeDuring([&] { EXPECT_EQ(SnapshotSystemPalette(), nullptr) << bits; }), 0u) << bits;
        EXPECT_EQ(LiveObjects(), live);
    }
    {
        // The probe does see the block of a real snapshot.
        ScopedScreen screen(2, 2, 8, [](int, int) { return 0u; });
        // The snapshot is deleted inside the run and still counts, because the serial records
        // blocks made, not blocks alive.
        EXPECT_EQ(BlocksMadeDuring([] { delete SnapshotSystemPalette(); }), 1u);
    }
    // Without a display the screen counts as true colour too.
    EXPECT_EQ(SnapshotSystemPalette(), nullptr);
}

TEST(PackBitmapAsDib, MissingPaletteReadsWithTheDefaultOne) {
    // A 4-bit picture read without a palette: the standard 16 colours, same indices.
    HBITMAP bitmap = MakeDeviceBitmap(5, 3, 4, [](int x, int y) { return uint32_t(x + 5 * y); });
    size_t live = LiveObjects();
    PackedDibView dib(PackBitmapAsDib(bitmap, nullptr));
    ASSERT_TRUE(dib.valid());
    EXPECT_EQ(dib.header().biBitCount, 4);
    // Entry 9 is pure red in the standard 16 colours, so it also shows that red and blue aren't
    // swapped.
    EXPECT_EQ(RgbOf(dib.table()[9]), 0xFF0000u);
    // The 15 pixels carry the indices 0 to 14, each once.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(dib.Index(x, y), unsigned(x + 5 * y));
    EXPECT_EQ(LiveObjects(), live + 1);
    // The packing leaves the source bitmap alive, as the count above shows, so it is deleted here.
    DeleteObject(bitmap);
}

TEST(PackBitmapAsDib, GivenPaletteSetsTheTableAndTheNearestIndices) {
    // A 1-bit picture read with a palette of white then black.
    HBITMAP bitmap = MakeDeviceBitmap(9, 2, 1, [](int x, int y) { return uint32_t((x + y) % 2); });
    // LOGPALETTE declares room for one entry; the second one needs its own space behind the
    // structure.
    std::vector<uint8_t> memory(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(memory.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 2;
    logical->palPalEntry[0] = {255, 255, 255, 0};
    // Goes through a pointer because index 1 lies past the declared bound of the one-entry array.
    reinterpret_cast<PALETTEENTRY*>(logical->palPalEntry)[1] = {0, 0, 0, 0};
    CPalette palette;
    palette.Attach(CreatePalette(logical));
    PackedDibView dib(PackBitmapAsDib(bitmap, &palette));
    ASSERT_TRUE(dib.valid());
    EXPECT_EQ(dib.header().biBitCount, 1);
    // The 40-byte header and two 4-byte entries.
    EXPECT_EQ(dib.pixelOffset(), 48u);
    EXPECT_EQ(RgbOf(dib.table()[0]), 0xFFFFFFu);
    // The palette reverses the usual order of black and white, so matching by colour swaps every
    // index. Pixel (0, 0) is 0, black, in the bitmap and becomes 1, the palette's black entry.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(dib.Index(x, y), unsigned(1 - (x + y) % 2));
    DeleteObject(bitmap);
}

TEST(PackBitmapAsDib, NoBitmapGivesNoBlock) {
    // Taken before the bitmap exists, so its creation and deletion must cancel out as well.
    size_t live = LiveObjects();
    EXPECT_EQ(PackBitmapAsDib(nullptr, nullptr), nullptr);
    HBITMAP bitmap = MakeDeviceBitmap(2, 2, 8, [](int, int) { return 0u; });
    DeleteObject(bitmap);
    EXPECT_EQ(PackBitmapAsDib(bitmap, nullptr), nullptr);  // a dead handle has no description
    EXPECT_EQ(LiveObjects(), live);
}

// A non-zero clrUsed wins over the bit count, even at 24 bits, where 7 entries give 28 bytes. With
// clrUsed 0, depths above 8 bits have no table.
TEST(PackedDibColorCount, FollowsBitCountUnlessClrUsedIsSet) {
    struct Case {
        DWORD size;
        WORD bitCount;
        DWORD clrUsed;
        WORD count, bytes;
    } cases[] = {
        {40, 1, 0, 2, 8},      {40, 4, 0, 16, 64}, {40, 8, 0, 256, 1024}, {40, 24, 0, 0, 0},  {40, 16, 0, 0, 0},
        {40, 32, 0, 0, 0},     {40, 8, 20, 20, 80}, {40, 4, 3, 3, 12},    {40, 24, 7, 7, 28},
        {12, 8, 0, 256, 768},  // a core header: three bytes an entry
        {12, 1, 0, 2, 6},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER header{};
        header.biSize = c.size;
        // Both header kinds start with the size field, so the 12 stored above stays valid in this
        // view. The bit count sits at byte 10 in the core header and at 14 in the larger one, and
        // must be written through the matching type.
        if (c.size == 12) {
            auto* core = reinterpret_cast<BITMAPCOREHEADER*>(&header);
            core->bcBitCount = c.bitCount;
        } else {
            header.biBitCount = c.bitCount;
            header.biClrUsed = c.clrUsed;
        }
        EXPECT_EQ(PackedDibColorCount(&header), c.count) << c.size << "/" << c.bitCount << "/" << c.clrUsed;
        EXPECT_EQ(PackedDibColorTableBytes(&header), c.bytes) << c.size << "/" << c.bitCount << "/" << c.clrUsed;
    }
}
