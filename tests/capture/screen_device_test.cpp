// The platform's screen-reading operations over device bitmaps in memory:
// device bitmaps, display contexts, device capabilities, the copy of the
// screen's picture and GetDIBits' conversions.
#include <cstring>
#include <vector>

#include "capture_test_support.h"
#include "support/bitmap_header.h"

using namespace capture_test;

namespace {

const ::testing::Environment* const kNoDisplay = ::testing::AddGlobalTestEnvironment(new NoDisplayEnvironment);

using Info = lumo_test::BitmapInfo256;
using lumo_test::BitmapHeader;

// The DIB of `bitCount` bits that GetDIBits makes of `bitmap` through a screen
// context holding `palette` (the default one when null).
struct DibRead {
    Info info;
    std::vector<uint8_t> pixels;
    int lines = 0;

    size_t Stride() const { return (size_t(info.header.biBitCount) * size_t(info.header.biWidth) + 31) / 32 * 4; }
    const uint8_t* Row(int y) const { return pixels.data() + size_t(info.header.biHeight - 1 - y) * Stride(); }
    uint32_t Rgb(int x, int y) const {
        const uint8_t* p = Row(y) + 3 * x;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    unsigned Index(int x, int y) const {
        const uint8_t* r = Row(y);
        if (info.header.biBitCount == 1) return (r[x / 8] >> (7 - x % 8)) & 1;
        if (info.header.biBitCount == 4) return x % 2 ? r[x / 2] & 15 : r[x / 2] >> 4;
        return r[x];
    }
};

DibRead ReadDib(HBITMAP bitmap, LONG width, LONG height, WORD bitCount, HPALETTE palette = nullptr) {
    DibRead read;
    read.info = BitmapHeader(width, height, bitCount);
    read.pixels.assign(read.Stride() * size_t(height), 0xEE);
    HDC screen = GetDC(nullptr);
    HPALETTE previous = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
    read.lines = GetDIBits(screen, bitmap, 0, UINT(height), read.pixels.data(), read.info.info(),
                           DIB_RGB_COLORS);
    if (previous) SelectPalette(screen, previous, TRUE);
    ReleaseDC(nullptr, screen);
    return read;
}

HPALETTE MakePalette(const std::vector<PALETTEENTRY>& entries) {
    std::vector<uint8_t> memory(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(memory.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = WORD(entries.size());
    memcpy(logical->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
    return CreatePalette(logical);
}

}  // namespace

TEST(CreateBitmap, KeepsTheGivenRowsInEveryDeviceFormat) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        // Three rows of five pixels that differ from row to row.
        PixelAt pixel = [bits](int x, int y) -> uint32_t {
            if (bits == 1) return uint32_t((x + y) % 2);
            if (bits == 4) return uint32_t(x + 5 * y);
            if (bits == 8) return uint32_t(40 * y + x);
            return uint32_t(0x10000 * (40 * y) + 0x100 * (50 * x) + 8 * (x + y));
        };
        HBITMAP bitmap = MakeDeviceBitmap(5, 3, bits, pixel);
        ASSERT_NE(bitmap, nullptr) << bits;
        BITMAP description{};
        ASSERT_EQ(GetObject(bitmap, sizeof description, &description), int(sizeof description));
        EXPECT_EQ(description.bmWidth, 5);
        EXPECT_EQ(description.bmHeight, 3);
        EXPECT_EQ(description.bmPlanes, 1);
        EXPECT_EQ(description.bmBitsPixel, bits);
        EXPECT_EQ(description.bmWidthBytes, LONG((5 * bits + 15) / 16 * 2));

        // Read back as 24 bits through the device's colours, or as indices at the same depth.
        WORD readBits = WORD(bits <= 8 ? bits : 24);
        DibRead read = ReadDib(bitmap, 5, 3, readBits);
        ASSERT_EQ(read.lines, 3) << bits;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                if (bits <= 8) {
                    EXPECT_EQ(read.Index(x, y), pixel(x, y)) << bits << " bits at " << x << "," << y;
                } else if (bits == 16) {
                    uint32_t expected = pixel(x, y);
                    uint32_t got = read.Rgb(x, y);
                    for (int shift : {0, 8, 16})
                        EXPECT_NEAR(int((got >> shift) & 255), int((expected >> shift) & 255), 7)
                            << "16 bits at " << x << "," << y;
                } else {
                    EXPECT_EQ(read.Rgb(x, y), pixel(x, y)) << bits << " bits at " << x << "," << y;
                }
            }
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST(CreateBitmap, RefusesWhatNoDeviceHolds) {
    EXPECT_EQ(CreateBitmap(4, 4, 2, 8, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 7, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(-1, 4, 1, 8, nullptr), nullptr);
    // As on Windows, an empty size gives a 1x1 monochrome bitmap.
    HBITMAP empty = CreateBitmap(0, 4, 1, 24, nullptr);
    BITMAP description{};
    ASSERT_TRUE(GetObject(empty, sizeof description, &description));
    EXPECT_EQ(description.bmWidth, 1);
    EXPECT_EQ(description.bmBitsPixel, 1);
    DeleteObject(empty);
}

TEST(GetDIBits, ConvertsDeviceColorsToTwentyFourBits) {
    struct Case {
        int bits;
        uint32_t device;    // device pixel
        uint32_t expected;  // 0xRRGGBB
    } cases[] = {
        {32, 0x123456, 0x123456}, {24, 0xA0B0C0, 0xA0B0C0}, {16, 0xFF0000, 0xFF0000}, {16, 0x00FF00, 0x00FF00},
        {16, 0x0000FF, 0x0000FF}, {16, 0xFFFFFF, 0xFFFFFF}, {16, 0x808080, 0x848284},
        // Indexed device pixels stand for the device's colours: the static
        // colours of the system palette, the 16 standard colours, black and white.
        {8, 6, 0x008080},         {8, 249, 0xFF0000},       {8, 100, 0x000000},       {4, 9, 0xFF0000},
        {4, 8, 0x808080},         {1, 1, 0xFFFFFF},         {1, 0, 0x000000},
    };
    for (const Case& c : cases) {
        // The pixel sits at (1, 0) of a 3x2 picture; everything else is 0.
        HBITMAP bitmap = MakeDeviceBitmap(3, 2, c.bits, [&](int x, int y) { return x == 1 && y == 0 ? c.device : 0u; });
        DibRead read = ReadDib(bitmap, 3, 2, 24);
        ASSERT_EQ(read.lines, 2);
        EXPECT_EQ(read.Rgb(1, 0), c.expected) << c.bits << " bits, device pixel " << std::hex << c.device;
        EXPECT_EQ(read.Rgb(1, 1), 0u);
        // Picture row 0 is the last stored row.
        EXPECT_EQ(read.pixels[read.Stride() + 3 + 2], uint8_t(c.expected >> 16));
        DeleteObject(bitmap);
    }
}

TEST(GetDIBits, IndexedResultsTakeTheNearestColorOfTheSelectedPalette) {
    struct Case {
        int bits;         // of the device bitmap
        uint32_t device;  // its one pixel
        WORD readBits;
        unsigned expected;
    } cases[] = {
        {32, 0xFA0505, 4, 9},    // nearly red: standard colour 9
        {32, 0x646464, 4, 8},    // mid grey: dark grey 8, not black
        {24, 0x007882, 8, 6},    // nearly teal: static colour 6
        {24, 0xFFFBF0, 8, 246},  // the static colour at 246
        {16, 0xF0F0F0, 1, 1},    // light: white
        {32, 0x202020, 1, 0},    // dark: black
        {4, 9, 8, 249},          // standard red is static red at 249
        {8, 255, 4, 15},         // white to white
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = MakeDeviceBitmap(2, 1, c.bits, [&](int x, int) { return x == 1 ? c.device : 0u; });
        DibRead read = ReadDib(bitmap, 2, 1, c.readBits);
        ASSERT_EQ(read.lines, 1);
        EXPECT_EQ(read.Index(1, 0), c.expected) << c.bits << " to " << c.readBits << " bits, " << std::hex << c.device;
        EXPECT_EQ(read.Index(0, 0), 0u);
        DeleteObject(bitmap);
    }
}

TEST(GetDIBits, ColorTableComesFromTheSelectedPalette) {
    HBITMAP bitmap = MakeDeviceBitmap(4, 1, 1, [](int x, int) { return uint32_t(x % 2); });
    // The default palette gives black and white; a palette of white then
    // black reverses the indices of the same pixels.
    DibRead plain = ReadDib(bitmap, 4, 1, 1);
    EXPECT_EQ(RgbOf(plain.info.colors[0]), 0x000000u);
    EXPECT_EQ(RgbOf(plain.info.colors[1]), 0xFFFFFFu);
    HPALETTE reversed = MakePalette({{255, 255, 255, 0}, {0, 0, 0, 0}});
    DibRead flipped = ReadDib(bitmap, 4, 1, 1, reversed);
    EXPECT_EQ(RgbOf(flipped.info.colors[0]), 0xFFFFFFu);
    EXPECT_EQ(RgbOf(flipped.info.colors[1]), 0x000000u);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(plain.Index(x, 0), unsigned(x % 2));
        EXPECT_EQ(flipped.Index(x, 0), unsigned(1 - x % 2));
    }
    // The default palette's 20 colours sit at both ends of an 8-bit table.
    DibRead eight = ReadDib(bitmap, 4, 1, 8);
    EXPECT_EQ(RgbOf(eight.info.colors[8]), 0xC0DCC0u);
    EXPECT_EQ(RgbOf(eight.info.colors[100]), 0u);
    EXPECT_EQ(RgbOf(eight.info.colors[246]), 0xFFFBF0u);
    EXPECT_EQ(eight.info.header.biClrUsed, 0u);
    DeleteObject(reversed);
    DeleteObject(bitmap);
}

TEST(GetDIBits, WithoutBufferFillsOnlyTheHeaderAndTable) {
    HBITMAP bitmap = MakeDeviceBitmap(641, 3, 32, [](int, int) { return 0xFFFFFFu; });
    HDC screen = GetDC(nullptr);
    Info info = BitmapHeader(641, 3, 8);
    EXPECT_NE(GetDIBits(screen, bitmap, 0, 3, nullptr, info.info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.header.biSizeImage, 644u * 3u);
    EXPECT_EQ(info.header.biClrUsed, 0u);
    EXPECT_EQ(RgbOf(info.colors[255]), 0xFFFFFFu);
    info = BitmapHeader(640, 3, 24);
    GetDIBits(screen, bitmap, 0, 3, nullptr, info.info(), DIB_RGB_COLORS);
    EXPECT_EQ(info.header.biSizeImage, 1920u * 3u);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
}

TEST(GetDIBits, ScanLinesCountFromTheBottomAndStayInTheirRows) {
    // Row y of the picture is grey level 10 * y.
    HBITMAP bitmap = MakeDeviceBitmap(2, 5, 32, [](int, int y) { return uint32_t(10 * y) * 0x010101u; });
    Info info = BitmapHeader(2, 5, 24);
    std::vector<uint8_t> buffer(3 * 8, 0xEE);  // room for three rows of 8 bytes; two are asked for
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, bitmap, 1, 2, buffer.data(), info.info(), DIB_RGB_COLORS), 2);
    // Scan 1 is picture row 3, scan 2 picture row 2; the third row is untouched.
    EXPECT_EQ(buffer[0], 30);
    EXPECT_EQ(buffer[8], 20);
    EXPECT_EQ(buffer[16], 0xEE);
    // Beyond the last scan nothing is copied.
    EXPECT_EQ(GetDIBits(screen, bitmap, 5, 2, buffer.data(), info.info(), DIB_RGB_COLORS), 0);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
}

TEST(GetDIBits, RefusesWhatItCannotRead) {
    HBITMAP bitmap = MakeDeviceBitmap(2, 2, 32, [](int, int) { return 0u; });
    HDC screen = GetDC(nullptr);
    uint8_t pixels[64];
    struct Case {
        HDC dc;
        HBITMAP bitmap;
        WORD bitCount;
        UINT usage;
    } cases[] = {
        {nullptr, bitmap, 24, DIB_RGB_COLORS}, {screen, nullptr, 24, DIB_RGB_COLORS}, {screen, bitmap, 16, DIB_RGB_COLORS},
        {screen, bitmap, 32, DIB_RGB_COLORS},  {screen, bitmap, 24, DIB_PAL_COLORS},
    };
    for (const Case& c : cases) {
        Info info = BitmapHeader(2, 2, c.bitCount);
        EXPECT_EQ(GetDIBits(c.dc, c.bitmap, 0, 2, pixels, info.info(), c.usage), 0)
            << c.bitCount;
    }
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
}

TEST(GetDIBits, EightBitScreenPictureKeepsItsIndicesWithTheSystemPalette) {
    // A system palette in which many entries repeat black: reading with that
    // palette keeps every index, even those whose colour another index shares.
    std::vector<PALETTEENTRY> system(256, PALETTEENTRY{0, 0, 0, 0});
    system[6] = {0, 128, 128, 0};
    system[77] = {10, 20, 30, 0};
    ScopedScreen screen(4, 1, 8, [](int x, int) { return uint32_t(std::vector<int>{0, 6, 77, 200}[size_t(x)]); }, system);
    HBITMAP bitmap = MakeDeviceBitmap(4, 1, 8, [](int x, int) { return uint32_t(std::vector<int>{0, 6, 77, 200}[size_t(x)]); });
    HPALETTE palette = MakePalette(system);
    DibRead read = ReadDib(bitmap, 4, 1, 8, palette);
    EXPECT_EQ(read.Index(0, 0), 0u);
    EXPECT_EQ(read.Index(1, 0), 6u);
    EXPECT_EQ(read.Index(2, 0), 77u);
    EXPECT_EQ(read.Index(3, 0), 200u);
    EXPECT_EQ(RgbOf(read.info.colors[77]), 0x0A141Eu);
    // As 24 bits the indices show the system palette's colours.
    DibRead colors = ReadDib(bitmap, 4, 1, 24);
    EXPECT_EQ(colors.Rgb(2, 0), 0x0A141Eu);
    DeleteObject(palette);
    DeleteObject(bitmap);
}

TEST(ScreenDevice, CapabilitiesFollowTheScreenFormat) {
    struct Case {
        int bits;
        int rasterPalette;
        int sizePalette;
        int numColors;
    } cases[] = {{1, 0, 0, 2}, {4, 0, 0, 16}, {8, RC_PALETTE, 256, 20}, {16, 0, 0, -1}, {24, 0, 0, -1}, {32, 0, 0, -1}};
    for (const Case& c : cases) {
        ScopedScreen screen(33, 17, c.bits, [](int, int) { return 0u; });
        HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(GetDeviceCaps(display, HORZRES), 33);
        EXPECT_EQ(GetDeviceCaps(display, VERTRES), 17);
        EXPECT_EQ(GetDeviceCaps(display, PLANES), 1);
        EXPECT_EQ(GetDeviceCaps(display, BITSPIXEL), c.bits);
        EXPECT_EQ(GetDeviceCaps(display, RASTERCAPS) & RC_PALETTE, c.rasterPalette) << c.bits;
        EXPECT_EQ(GetDeviceCaps(display, SIZEPALETTE), c.sizePalette) << c.bits;
        EXPECT_EQ(GetDeviceCaps(display, NUMCOLORS), c.numColors) << c.bits;
        // A memory context reports its screen's capabilities too.
        HDC memory = CreateCompatibleDC(display);
        EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), c.bits);
        // Its compatible bitmaps take the screen's format.
        HBITMAP bitmap = CreateCompatibleBitmap(display, 5, 4);
        BITMAP description{};
        ASSERT_TRUE(GetObject(bitmap, sizeof description, &description));
        EXPECT_EQ(description.bmBitsPixel, c.bits);
        EXPECT_EQ(description.bmWidth, 5);
        EXPECT_EQ(description.bmHeight, 4);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EXPECT_TRUE(DeleteDC(display));
    }
}

TEST(ScreenDevice, DisplayContextNeedsADisplay) {
    EXPECT_EQ(CreateDC("DISPLAY", nullptr, nullptr, nullptr), nullptr);
    ScopedScreen screen(4, 4, 32, [](int, int) { return 0u; });
    HDC display = CreateDC("display", nullptr, nullptr, nullptr);
    EXPECT_NE(display, nullptr);
    EXPECT_EQ(CreateDC("WINSPOOL", nullptr, nullptr, nullptr), nullptr);
    DeleteDC(display);
}

TEST(ScreenDevice, MemoryContextMakesBitmapsLikeItsSelection) {
    ScopedScreen screen(4, 4, 32, [](int, int) { return 0u; });
    HDC memory = CreateCompatibleDC(nullptr);
    // While it holds its stock bitmap: monochrome, as on Windows.
    HBITMAP mono = CreateCompatibleBitmap(memory, 8, 8);
    BITMAP description{};
    GetObject(mono, sizeof description, &description);
    EXPECT_EQ(description.bmBitsPixel, 1);
    HBITMAP deep = MakeDeviceBitmap(2, 2, 16, [](int, int) { return 0u; });
    HGDIOBJ previous = SelectObject(memory, deep);
    HBITMAP alike = CreateCompatibleBitmap(memory, 3, 3);
    GetObject(alike, sizeof description, &description);
    EXPECT_EQ(description.bmBitsPixel, 16);
    SelectObject(memory, previous);
    for (HBITMAP bitmap : {mono, deep, alike}) EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(memory);
}

TEST(ScreenDevice, SystemPaletteOnlyOnIndexedScreens) {
    std::vector<PALETTEENTRY> system(256, PALETTEENTRY{1, 2, 3, 0});
    {
        ScopedScreen screen(4, 4, 8, [](int, int) { return 0u; }, system);
        HDC dc = GetDC(nullptr);
        PALETTEENTRY entries[256]{};
        EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 0, nullptr), 256u);
        EXPECT_EQ(GetSystemPaletteEntries(dc, 250, 10, entries), 6u);
        EXPECT_EQ(RgbOf(entries[5]), 0x010203u);
        ReleaseDC(nullptr, dc);
    }
    ScopedScreen screen(4, 4, 24, [](int, int) { return 0u; });
    HDC dc = GetDC(nullptr);
    PALETTEENTRY entries[4]{};
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 4, entries), 0u);
    ReleaseDC(nullptr, dc);
}

TEST(BitBlt, CopiesTheOnScreenPartOfTheSourceRectangle) {
    // A 6x4 screen whose pixel (x, y) is 0x0100 * (10 * y + x) + 1.
    ScopedScreen screen(6, 4, 32, [](int x, int y) { return uint32_t(0x100 * (10 * y + x) + 1); });
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(display);
    HBITMAP bitmap = CreateCompatibleBitmap(display, 4, 4);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // From (4, -1): only screen columns 4-5 and rows 0-2 exist; they land at (0..1, 1..3).
    EXPECT_TRUE(BitBlt(memory, 0, 0, 4, 4, display, 4, -1, SRCCOPY));
    EXPECT_FALSE(BitBlt(memory, 0, 0, 4, 4, display, 0, 0, 0x00EE0086));  // only SRCCOPY
    SelectObject(memory, previous);
    DibRead read = ReadDib(bitmap, 4, 4, 24);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bool onScreen = x < 2 && y >= 1;
            uint32_t expected = onScreen ? uint32_t(0x100 * (10 * (y - 1) + x + 4) + 1) : 0u;
            EXPECT_EQ(read.Rgb(x, y), expected) << x << "," << y;
        }
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteDC(display);
}
