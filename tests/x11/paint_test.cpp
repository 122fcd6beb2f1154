// Painting: the update region, BeginPaint's clipping, StretchDIBits one to
// one and scaled from 8-bit and 24-bit DIBs, and palette realisation.
#include "x11_test_support.h"

#include <cstring>
#include <iterator>

#include "platform/linux/testing.h"
#include "support/bitmap_header.h"

namespace lumo_test {
namespace {

// The program sends its images on a connection of their own.
void SyncProgramAndPaints() {
    XSync(lumo::X11().display, False);
    lumo::SyncPaints();
}


// A bottom-up DIB in memory, pixels addressed top-down.
struct TestDib {
    TestDib(int width, int height, int bitCount)
        : width(width), height(height), bitCount(bitCount), header(BitmapHeader(width, height, WORD(bitCount))) {
        stride = size_t((width * bitCount + 31) / 32 * 4);
        bits.assign(stride * size_t(height), 0);
    }
    const BITMAPINFO* Info() const { return header.info(); }
    RGBQUAD* Colors() { return header.colors; }
    uint8_t* Pixel(int x, int y) { return bits.data() + size_t(height - 1 - y) * stride + size_t(x) * size_t(bitCount / 8); }
    void Set(int x, int y, uint32_t rgb) {
        uint8_t* at = Pixel(x, y);
        at[0] = uint8_t(rgb), at[1] = uint8_t(rgb >> 8), at[2] = uint8_t(rgb >> 16);
    }
    void Fill(uint32_t rgb) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) Set(x, y, rgb);
    }
    int width, height, bitCount;
    size_t stride;
    BitmapInfo256 header;
    std::vector<uint8_t> bits;
};

// Colours every tested visual shows exactly enough: the static colours.
constexpr uint32_t kColors[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// 16-bit visuals keep 5 or 6 bits a channel.
bool Close(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16}) {
        int difference = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (difference < -8 || difference > 8) return false;
    }
    return true;
}

class PaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog().clear();
        SetMessageHook([this](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
            if (message != WM_PAINT || !paint) return false;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            paint(dc, ps);
            EndPaint(window, &ps);
            *result = 0;
            return true;
        });
        window = CreateFullScreenWindow();
        ASSERT_NE(window, nullptr);
        target = lumo::XWindowOfHandle(window);
    }
    void TearDown() override {
        SetMessageHook(nullptr);
        if (IsWindow(window)) DestroyWindow(window);
        PumpFor(5);
    }
    // Paints the whole window from dib, one to one (as the full-screen saver does).
    void PaintOneToOneFrom(TestDib& dib) {
        paint = [&dib](HDC dc, const PAINTSTRUCT& ps) {
            SetStretchBltMode(dc, COLORONCOLOR);
            int w = ps.rcPaint.right - ps.rcPaint.left, h = ps.rcPaint.bottom - ps.rcPaint.top;
            StretchDIBits(dc, ps.rcPaint.left, ps.rcPaint.top, w, h, ps.rcPaint.left, dib.height - ps.rcPaint.top - h,
                          w, h, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
        };
    }
    // What the window shows, read by the test's own client once the server
    // has handled everything the program sent: it takes its clients in no
    // fixed order, so without the sync a read may come before our images.
    uint32_t Shown(int x, int y) { return ShownPixels(x, y, 1, 1)[0]; }
    std::vector<uint32_t> ShownPixels(int x, int y, int width, int height) {
        SyncProgramAndPaints();
        return client.ReadPixels(target, x, y, width, height);
    }
    // Paints every exposure of the new window, the first one and any that
    // follows, so that later paints show only what a test invalidates.
    void PaintFirstExposures() {
        ASSERT_TRUE(PumpUntil([&] { return FindLogged(WM_PAINT) >= 0; }));
        SyncProgramAndPaints();
        MSG message;
        while (PeekMessage(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&message);
    }
    std::function<void(HDC, const PAINTSTRUCT&)> paint;
    HWND window = nullptr;
    Window target = 0;
    X11Client client;
};
using DEPTH_SUITE(PaintTest) = PaintTest;

TEST_F(DEPTH_SUITE(PaintTest), UpdateRegionKeepsFarApartBoxesApart) {
    lumo::UpdateRegion region;
    region.Add(RECT{10, 10, 50, 50});
    region.Add(RECT{500, 400, 540, 440});
    EXPECT_EQ(region.Rects().size(), 2u);
    // A box moved by a few pixels merges with its old place.
    region.Add(RECT{14, 12, 54, 52});
    EXPECT_EQ(region.Rects().size(), 2u);
    // An overlapping box that would waste much is cut to what is new.
    region.Add(RECT{30, 30, 130, 130});
    long long area = 0;
    for (const RECT& r : region.Rects()) area += (r.right - r.left) * (r.bottom - r.top);
    EXPECT_EQ(area, 40 * 40 + 40 * 40 + 4 * 42 + 40 * 2 + 100 * 100 - 24 * 22);
    for (int i = 0; i < 100; ++i) region.Add(RECT{i * 6, 200, i * 6 + 3, 203});
    EXPECT_LE(region.Rects().size(), lumo::UpdateRegion::kMaxRects);
}

TEST_F(DEPTH_SUITE(PaintTest), OnlyTheInvalidatedBoxesAreConvertedAndSent) {
    TestDib scene(kScreenWidth, kScreenHeight, 24);
    scene.Fill(0x008080);
    PaintOneToOneFrom(scene);
    PaintFirstExposures();
    EXPECT_TRUE(Close(Shown(300, 200), 0x008080));

    scene.Fill(0xFFFF00);
    uint64_t before = lumo::Windows().paintStatistics.convertedPixels;
    RECT first{10, 10, 50, 60}, second{500, 400, 540, 440};
    InvalidateRect(window, &first, FALSE);
    InvalidateRect(window, &second, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(lumo::Windows().paintStatistics.convertedPixels - before, uint64_t(40 * 50 + 40 * 40));
    EXPECT_TRUE(Close(Shown(10, 10), 0xFFFF00));
    EXPECT_TRUE(Close(Shown(49, 59), 0xFFFF00));
    EXPECT_TRUE(Close(Shown(539, 439), 0xFFFF00));
    EXPECT_TRUE(Close(Shown(50, 10), 0x008080));
    EXPECT_TRUE(Close(Shown(300, 200), 0x008080));  // between the boxes
    EXPECT_TRUE(Close(Shown(499, 439), 0x008080));
    // UpdateWindow with nothing invalid paints nothing.
    size_t paints = Logged(WM_PAINT).size();
    UpdateWindow(window);
    EXPECT_EQ(Logged(WM_PAINT).size(), paints);
}

// How a paint's boxes travel: images of 16 KiB and more through shared
// memory, with one completion event for the batch however many go (the
// server handles requests in order), which comes on the images' own
// connection, never on the one the message loop waits on, and is taken by
// the next paint; smaller ones copied into plain requests, which need none.
struct BatchCase {
    const char* name;
    std::vector<RECT> boxes;
    size_t sharedPuts;
};

TEST_F(DEPTH_SUITE(PaintTest), BoxesGoByTheirSizeAndABatchWakesTheProgramAtMostOnce) {
    TestDib scene(kScreenWidth, kScreenHeight, 24);
    scene.Fill(0x000080);
    PaintOneToOneFrom(scene);
    PaintFirstExposures();
    if (!lumo::SharedMemoryInUse()) GTEST_SKIP() << "the server does not share memory with us";
    const lumo::PaintStatistics& statistics = lumo::Windows().paintStatistics;
    SyncProgramAndPaints();
    PumpFor(50);  // the first paint's completion

    // 300x230 pixels are 16 KiB and more at every depth; 50x30 and 40x80 are less.
    const BatchCase cases[] = {
        {"large boxes", {{0, 0, 300, 230}, {320, 240, 620, 470}}, 2},
        {"small boxes", {{10, 300, 60, 330}, {400, 10, 440, 90}}, 0},
        {"large and small, in turn", {{0, 0, 300, 230}, {330, 10, 380, 40}, {320, 240, 620, 470}}, 2},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Two batches back to back: the second reuses the memory of the
        // first, so it must wait until the server has read the first.
        for (uint32_t color : {0xFF0000u, 0x00FF00u}) {
            scene.Fill(color);
            uint64_t putsBefore = statistics.imagePuts, sharedBefore = statistics.sharedPuts;
            uint64_t completionsBefore = statistics.completions;
            const int lastBatchOut = lumo::Layer().upload.inFlight;
            for (const RECT& box : c.boxes) InvalidateRect(window, &box, FALSE);
            UpdateWindow(window);
            lumo::SyncPaints();
            PumpFor(50);
            EXPECT_EQ(statistics.imagePuts - putsBefore, c.boxes.size());
            EXPECT_EQ(statistics.sharedPuts - sharedBefore, c.sharedPuts);
            // The last batch's completion, taken when this one began; this
            // one's has come by now, but not where the loop looks.
            EXPECT_EQ(statistics.completions - completionsBefore, uint64_t(lastBatchOut));
            EXPECT_EQ(lumo::Layer().upload.inFlight, c.sharedPuts > 0 ? 1 : 0);
        }
        for (const RECT& box : c.boxes) {
            EXPECT_TRUE(Close(Shown(box.left, box.top), 0x00FF00));
            EXPECT_TRUE(Close(Shown(box.right - 1, box.bottom - 1), 0x00FF00));
        }
        EXPECT_TRUE(Close(Shown(310, 235), 0x000080));  // between the boxes
        scene.Fill(0x000080);
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        SyncProgramAndPaints();
        PumpFor(50);
    }
}

struct StretchCase {
    const char* name;
    int bitCount;
    int sourceWidth, sourceHeight;   // the DIB
    int destWidth, destHeight;
    int sourceX, sourceY, sourceW, sourceH;
};

// Cases are listed by name, not as their raw bytes.
void PrintTo(const StretchCase& c, std::ostream* out) { *out << c.name; }

class StretchTest : public PaintTest, public ::testing::WithParamInterface<StretchCase> {};
using DEPTH_SUITE(StretchTest) = StretchTest;

TEST_P(DEPTH_SUITE(StretchTest), EachDestinationPixelShowsItsNearestSourcePixel) {
    const StretchCase& c = GetParam();
    TestDib dib(c.sourceWidth, c.sourceHeight, c.bitCount);
    auto colorAt = [&](int x, int y) { return kColors[size_t((x * 7 + y * 3) % 16)]; };
    if (c.bitCount == 8) {
        for (int i = 0; i < 16; ++i)
            dib.Colors()[i] = RGBQUAD{BYTE(kColors[i]), BYTE(kColors[i] >> 8), BYTE(kColors[i] >> 16), 0};
        for (int y = 0; y < c.sourceHeight; ++y)
            for (int x = 0; x < c.sourceWidth; ++x) *dib.Pixel(x, y) = uint8_t((x * 7 + y * 3) % 16);
    } else {
        for (int y = 0; y < c.sourceHeight; ++y)
            for (int x = 0; x < c.sourceWidth; ++x) dib.Set(x, y, colorAt(x, y));
    }
    paint = [&](HDC dc, const PAINTSTRUCT&) {
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 20, 30, c.destWidth, c.destHeight, c.sourceX, c.sourceY, c.sourceW, c.sourceH,
                      dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
    };
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    std::vector<uint32_t> shown = ShownPixels(20, 30, c.destWidth, c.destHeight);
    // A bottom-up DIB's source rectangle starts sourceY rows above its bottom row.
    int sourceTop = c.sourceHeight - c.sourceY - c.sourceH;
    int wrong = 0;
    for (int y = 0; y < c.destHeight; ++y) {
        for (int x = 0; x < c.destWidth; ++x) {
            int sx = c.sourceX + (2 * x + 1) * c.sourceW / (2 * c.destWidth);
            int sy = sourceTop + (2 * y + 1) * c.sourceH / (2 * c.destHeight);
            uint32_t got = shown[size_t(y * c.destWidth + x)];
            if (!Close(got, colorAt(sx, sy)) && ++wrong < 5)
                ADD_FAILURE() << c.name << " at " << x << "," << y << ": " << std::hex << got << " not "
                              << colorAt(sx, sy);
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_DEPTH_SUITE_P(
    Cases, DEPTH_SUITE(StretchTest),
    ::testing::Values(StretchCase{"OneToOne24", 24, 64, 48, 64, 48, 0, 0, 64, 48},
                      StretchCase{"OneToOne8", 8, 64, 48, 64, 48, 0, 0, 64, 48},
                      StretchCase{"OneToOneOddWidth24", 24, 67, 5, 67, 5, 0, 0, 67, 5},
                      StretchCase{"SubRectFromBottom24", 24, 64, 48, 20, 10, 5, 7, 20, 10},
                      StretchCase{"SubRectFromBottom8", 8, 64, 48, 20, 10, 5, 7, 20, 10},
                      StretchCase{"Enlarged24", 24, 16, 12, 152, 112, 0, 0, 16, 12},
                      StretchCase{"Enlarged8", 8, 16, 12, 152, 112, 0, 0, 16, 12},
                      StretchCase{"Shrunk24", 24, 160, 120, 38, 28, 0, 0, 160, 120},
                      StretchCase{"Shrunk8", 8, 160, 120, 38, 28, 0, 0, 160, 120}),
    [](const ::testing::TestParamInfo<StretchCase>& info) { return std::string(info.param.name); });

TEST_F(DEPTH_SUITE(PaintTest), SourceRectangleOutsideTheDibDrawsOnlyWhatExists) {
    TestDib dib(8, 8, 24);
    dib.Fill(0xFF0000);
    paint = [&](HDC dc, const PAINTSTRUCT&) {
        StretchDIBits(dc, 0, 0, 640, 480, 0, 0, kScreenWidth, kScreenHeight, dib.bits.data(), dib.Info(),
                      DIB_RGB_COLORS, SRCCOPY);
        // Sizes no DIB has, and negative origins: nothing read outside the pixels.
        StretchDIBits(dc, 0, 0, 100, 100, -1000000, 2000000000, 100, 100, dib.bits.data(), dib.Info(),
                      DIB_RGB_COLORS, SRCCOPY);
    };
    uint64_t before = lumo::Windows().paintStatistics.convertedPixels;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(lumo::Windows().paintStatistics.convertedPixels - before, uint64_t(8 * 8));
    // Source rows 0-7 counted from the bottom lie at the bottom of the 480-row source.
    EXPECT_TRUE(Close(Shown(0, 479), 0xFF0000));
    EXPECT_TRUE(Close(Shown(7, 472), 0xFF0000));
}

// A destination far larger than any window: only the window's pixels are
// mapped and converted, so the call needs no memory for the rest.
TEST_F(DEPTH_SUITE(PaintTest), ADestinationFarLargerThanTheWindowConvertsOnlyTheWindow) {
    TestDib dib(8, 8, 24);
    dib.Fill(0xFF0000);
    int result = 0;
    paint = [&](HDC dc, const PAINTSTRUCT&) {
        result = StretchDIBits(dc, -1000000000, -1000000000, 2147483647, 2147483647, 0, 0, 8, 8, dib.bits.data(),
                               dib.Info(), DIB_RGB_COLORS, SRCCOPY);
    };
    uint64_t before = lumo::Windows().paintStatistics.convertedPixels;
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(result, 8);
    EXPECT_EQ(lumo::Windows().paintStatistics.convertedPixels - before, uint64_t(kScreenWidth) * kScreenHeight);
    EXPECT_TRUE(Close(Shown(0, 0), 0xFF0000));
    EXPECT_TRUE(Close(Shown(kScreenWidth - 1, kScreenHeight - 1), 0xFF0000));
}

TEST_F(DEPTH_SUITE(PaintTest), ForegroundPaletteFillsTheColormapAroundTheStaticColors) {
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = 256;
    std::vector<PALETTEENTRY> statics(20);
    GetPaletteEntries(HPALETTE(GetStockObject(DEFAULT_PALETTE)), 0, 20, statics.data());
    for (int i = 0; i < 256; ++i) {
        if (i < 10) logical->palPalEntry[i] = statics[size_t(i)];
        else if (i >= 246) logical->palPalEntry[i] = statics[size_t(i - 236)];
        else logical->palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), BYTE(i / 2 + 3), 0};
    }
    HPALETTE palette = CreatePalette(logical);
    ASSERT_NE(palette, nullptr);
    HDC dc = GetDC(window);
    SelectPalette(dc, palette, FALSE);
    UINT realized = RealizePalette(dc);
    std::vector<PALETTEENTRY> system(256);
    if (LUMO_TEST_DEPTH != 8) {
        // Palettes change nothing on a true-colour screen.
        EXPECT_EQ(realized, 0u);
    } else {
        EXPECT_GT(realized, 0u);
        ASSERT_EQ(GetSystemPaletteEntries(dc, 0, 256, system.data()), 256u);
        for (int i = 0; i < 256; ++i) {
            const PALETTEENTRY& want = logical->palPalEntry[i];
            EXPECT_EQ(system[size_t(i)].peRed, want.peRed) << i;
            EXPECT_EQ(system[size_t(i)].peGreen, want.peGreen) << i;
            EXPECT_EQ(system[size_t(i)].peBlue, want.peBlue) << i;
        }
        // The window's colormap shows them, and an 8-bit DIB of these colours is drawn exactly.
        TestDib dib(236, 1, 8);
        for (int i = 0; i < 256; ++i)
            dib.Colors()[i] = RGBQUAD{logical->palPalEntry[i].peBlue, logical->palPalEntry[i].peGreen,
                                      logical->palPalEntry[i].peRed, 0};
        for (int x = 0; x < 236; ++x) *dib.Pixel(x, 0) = uint8_t(x + 10);
        ASSERT_EQ(StretchDIBits(dc, 0, 0, 236, 1, 0, 0, 236, 1, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY),
                  1);
        std::vector<uint32_t> shown = ShownPixels(0, 0, 236, 1);
        for (int x = 0; x < 236; ++x) {
            const PALETTEENTRY& want = logical->palPalEntry[x + 10];
            EXPECT_EQ(shown[size_t(x)], uint32_t(want.peRed) << 16 | uint32_t(want.peGreen) << 8 | want.peBlue) << x;
        }
    }
    SelectPalette(dc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), TRUE);
    ReleaseDC(window, dc);
    DeleteObject(palette);
}

// A window that shares the screen takes a free cell of the screen's own
// colormap for a background palette's colour; with none free, the nearest
// colour the screen already has. No colormap is installed for it.
TEST_F(DEPTH_SUITE(PaintTest), BackgroundPaletteTakesASharedColorOrTheNearest) {
    if (LUMO_TEST_DEPTH != 8) GTEST_SKIP() << "palettes matter only on a palette display";
    Display* display = client.display();
    const Colormap screenColormap = DefaultColormap(display, DefaultScreen(display));
    auto paintWith = [&](PALETTEENTRY color) {
        std::vector<uint8_t> block(sizeof(LOGPALETTE));
        auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
        logical->palVersion = 0x300;
        logical->palNumEntries = 1;
        logical->palPalEntry[0] = color;
        HPALETTE palette = CreatePalette(logical);
        HDC dc = GetDC(window);
        SelectPalette(dc, palette, TRUE);
        EXPECT_EQ(RealizePalette(dc), 0u);
        TestDib dib(4, 4, 8);
        dib.Colors()[0] = RGBQUAD{color.peBlue, color.peGreen, color.peRed, 0};
        StretchDIBits(dc, 0, 0, 4, 4, 0, 0, 4, 4, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
        SelectPalette(dc, HPALETTE(GetStockObject(DEFAULT_PALETTE)), TRUE);
        ReleaseDC(window, dc);
        DeleteObject(palette);
        return Shown(1, 1);
    };

    EXPECT_EQ(paintWith(PALETTEENTRY{250, 10, 10, 0}), 0xFA0A0Au);
    int installedCount = 0;
    Colormap* installed = XListInstalledColormaps(display, client.root(), &installedCount);
    ASSERT_EQ(installedCount, 1);
    EXPECT_EQ(installed[0], screenColormap);
    XFree(installed);

    // Another client takes every free cell, all of them purple.
    std::vector<unsigned long> taken;
    unsigned long cell = 0;
    while (XAllocColorCells(display, screenColormap, False, nullptr, 0, &cell, 1)) taken.push_back(cell);
    ASSERT_FALSE(taken.empty());
    std::vector<XColor> purple(taken.size());
    for (size_t i = 0; i < taken.size(); ++i)
        purple[i] = XColor{taken[i], 0x8000, 0, 0x8000, DoRed | DoGreen | DoBlue, 0};
    XStoreColors(display, screenColormap, purple.data(), int(purple.size()));
    client.Sync();
    EXPECT_EQ(paintWith(PALETTEENTRY{10, 250, 10, 0}), 0x00FF00u) << "the static green is the nearest";
    XFreeColors(display, screenColormap, taken.data(), int(taken.size()), 0);
    client.Sync();
}

}  // namespace
}  // namespace lumo_test
