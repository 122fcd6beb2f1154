// The desktop capture against a real X server: a private Xvfb of the depth
// this executable was built for (LUMO_XVFB_DEPTH; with LUMO_XVFB_SHM 0 the
// server offers no shared memory, so the picture comes through XGetImage),
// whose root window the test paints with a known picture first.
#include <memory>
#include <vector>

#include "capture/capture.h"
#include "capture/scene_background.h"
#include "capture_test_support.h"
#include "saver/saver_wnd.h"
#include "scene_test_support.h"
#include "support/layer_environment.h"
// Xlib's macros come after GoogleTest, whose names they would clash with.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "platform/linux/testing.h"

using namespace capture_test;

namespace {

// Each depth's executable names its suite after the depth, so CTest lists them apart.
#define LUMO_JOIN_(a, b) a##b
// The extra level makes the preprocessor expand the arguments before joining them; using ##
// directly would paste the macro names instead of their values.
#define LUMO_JOIN(a, b) LUMO_JOIN_(a, b)
// With depth 24 and shared memory 1 this gives CaptureOnXDepth24Shm1. The fixture class and the
// TEST_F lines below both go through this macro, so they always agree on the name.
#define CaptureOnX LUMO_JOIN(LUMO_JOIN(CaptureOnXDepth, LUMO_XVFB_DEPTH), LUMO_JOIN(Shm, LUMO_XVFB_SHM))

constexpr int kDepth = LUMO_XVFB_DEPTH;
constexpr bool kSharedMemory = LUMO_XVFB_SHM != 0;
constexpr int kWidth = 320;
constexpr int kHeight = 200;

// Registered during static initialisation, before the tests run. SetUp checks that the server
// really has this depth and shared-memory setting.
const ::testing::Environment* const kXvfb =
    lumo_test::AddXvfbWithFreshLayerPerCase(kWidth, kHeight, kDepth, kSharedMemory);

// A picture in which neighbouring pixels differ in every channel.
uint32_t Pattern(int x, int y) {
    return uint32_t((x * 3 + y) & 255) << 16 | uint32_t((y * 7) & 255) << 8 | uint32_t((x ^ y) & 255);
}

// Keeps the top bits of each 8-bit channel and moves them to the place the visual's mask gives.
// With a red mask of 0xF800, 255 becomes 31 shifted by 11. The masks must be non-zero, as
// __builtin_ctzl is undefined for 0, and at most 8 bits wide, or the right shift would turn
// negative.
unsigned long ToPixel(uint32_t rgb, const Visual& visual) {
    auto place = [](unsigned channel, unsigned long mask) {
        int shift = __builtin_ctzl(mask);
        int bits = __builtin_popcountl(mask);
        return (static_cast<unsigned long>(channel) >> (8 - bits)) << shift;
    };
    return place(rgb >> 16 & 255, visual.red_mask) | place(rgb >> 8 & 255, visual.green_mask) |
           place(rgb & 255, visual.blue_mask);
}

// Paints the whole root window with Pattern in the server's true-colour format.
void PaintRootWithPattern() {
    lumo::X11Connection& x11 = lumo::X11();
    // Passing 0 as the last argument lets Xlib work out the row length, which the allocation below
    // depends on.
    XImage* image = XCreateImage(x11.display, x11.visual, unsigned(x11.depth), ZPixmap, 0, nullptr, kWidth, kHeight, 32, 0);
    ASSERT_NE(image, nullptr);
    // Has to come from the malloc family, because XDestroyImage releases the pixel data together
    // with the image.
    image->data = static_cast<char*>(calloc(size_t(image->bytes_per_line) * kHeight, 1));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) XPutPixel(image, x, y, ToPixel(Pattern(x, y), *x11.visual));
    XPutImage(x11.display, x11.root, DefaultGC(x11.display, x11.screen), image, 0, 0, 0, 0, kWidth, kHeight);
    // Waits until the server has processed the drawing, so a capture that follows sees the
    // finished picture.
    XSync(x11.display, False);
    XDestroyImage(image);
}

// The colour a channel value comes back as from a screen of this depth.
int Quantised(unsigned channel, unsigned long mask) {
    int bits = __builtin_popcountl(mask);
    unsigned kept = channel >> (8 - bits);
    return int((kept << (8 - bits)) | (kept >> (2 * bits - 8)));
}

// left and top are the screen position of the block's first pixel. A failed assertion leaves only
// this helper, at the first wrong pixel, though the test still counts as failed. The tolerance of
// 1 allows for different rounding when a channel is widened to 8 bits.
void ExpectPictureMatches(const PackedDibView& dib, int left, int top) {
    const Visual& visual = *lumo::X11().visual;
    for (int y = 0; y < dib.header().biHeight; ++y)
        for (int x = 0; x < dib.header().biWidth; ++x) {
            uint32_t expected = Pattern(left + x, top + y), got = dib.Rgb(x, y);
            int red = Quantised(expected >> 16 & 255, visual.red_mask);
            int green = Quantised(expected >> 8 & 255, visual.green_mask);
            int blue = Quantised(expected & 255, visual.blue_mask);
            ASSERT_NEAR(int(got >> 16 & 255), red, 1) << left + x << "," << top + y;
            ASSERT_NEAR(int(got >> 8 & 255), green, 1) << left + x << "," << top + y;
            ASSERT_NEAR(int(got & 255), blue, 1) << left + x << "," << top + y;
        }
}

class CaptureOnX : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the server must be up before the connection is asked for, and the
        // display must exist before its depth and extensions are queried.
        ASSERT_TRUE(lumo_test::XvfbEnvironment::Server() && lumo_test::XvfbEnvironment::Server()->Running())
            << "Xvfb did not start";
        ASSERT_NE(lumo::X11().display, nullptr);
        ASSERT_EQ(lumo::X11().depth, kDepth);
        // Without this check a server with the wrong setting would let the cases pass through the
        // other transfer path.
        ASSERT_EQ(bool(XShmQueryExtension(lumo::X11().display)), kSharedMemory);
    }
};

}  // namespace

TEST_F(CaptureOnX, DisplayReportsTheServersFormat) {
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(GetDeviceCaps(display, HORZRES), kWidth);
    EXPECT_EQ(GetDeviceCaps(display, VERTRES), kHeight);
    EXPECT_EQ(GetDeviceCaps(display, PLANES), 1);
    // A depth of 24 is reported as 32 because each pixel occupies four bytes in that format.
    EXPECT_EQ(GetDeviceCaps(display, BITSPIXEL), kDepth == 24 ? 32 : kDepth);
    EXPECT_EQ(GetDeviceCaps(display, RASTERCAPS) & RC_PALETTE, kDepth == 8 ? RC_PALETTE : 0);
    DeleteDC(display);
}

TEST_F(CaptureOnX, TrueColorDesktopComesBackPixelForPixel) {
    if (kDepth == 8) GTEST_SKIP() << "an 8-bit server has no true-colour picture";
    PaintRootWithPattern();
    size_t live = LiveObjects();
    PackedDibView dib(CaptureScreenToDib(RECT{0, 0, kWidth, kHeight}));
    ASSERT_TRUE(dib.valid());
    EXPECT_EQ(dib.header().biBitCount, 24);
    EXPECT_EQ(dib.header().biWidth, kWidth);
    EXPECT_EQ(dib.header().biHeight, kHeight);
    EXPECT_EQ(dib.pixelOffset(), 40u);
    // 320 * 3 = 960 is a multiple of four, so the rows carry no padding.
    EXPECT_EQ(dib.blockSize(), 40u + size_t(kWidth) * 3 * kHeight);
    ExpectPictureMatches(dib, 0, 0);
    EXPECT_EQ(LiveObjects(), live + 1);
    EXPECT_EQ(SnapshotSystemPalette(), nullptr);
}

TEST_F(CaptureOnX, RectangleBeyondTheScreenGivesItsOnScreenPart) {
    if (kDepth == 8) GTEST_SKIP() << "an 8-bit server has no true-colour picture";
    PaintRootWithPattern();
    // Columns 290 to 370 and rows -10 to 25 are asked for; on a 320 by 200 screen 30 columns and
    // 25 rows remain, starting at (290, 0).
    PackedDibView dib(CaptureScreenToDib(RECT{kWidth - 30, -10, kWidth + 50, 25}));
    ASSERT_TRUE(dib.valid());
    EXPECT_EQ(dib.header().biWidth, 30);
    EXPECT_EQ(dib.header().biHeight, 25);
    ExpectPictureMatches(dib, kWidth - 30, 0);
}

TEST_F(CaptureOnX, EightBitDesktopGivesItsPixelValuesAndColormap) {
    if (kDepth != 8) GTEST_SKIP() << "only an 8-bit server has a colormap to read";
    lumo::X11Connection& x11 = lumo::X11();
    Colormap colormap = DefaultColormap(x11.display, x11.screen);
    // Four colours of our own, each painted as a band of the root window.
    std::vector<XColor> colors(4);
    unsigned short levels[4][3] = {{0xFFFF, 0x2000, 0x1000}, {0x1000, 0xC000, 0x3000}, {0x3000, 0x4000, 0xE000}, {0x8000, 0x8000, 0x0000}};
    GC gc = XCreateGC(x11.display, x11.root, 0, nullptr);
    for (size_t i = 0; i < colors.size(); ++i) {
        colors[i].red = levels[i][0];
        colors[i].green = levels[i][1];
        colors[i].blue = levels[i][2];
        // XAllocColor fills in the pixel value and replaces the levels with those the server
        // actually granted. The checks below therefore compare with colors, not with levels.
        ASSERT_TRUE(XAllocColor(x11.display, colormap, &colors[i]));
        XSetForeground(x11.display, gc, colors[i].pixel);
        // Four bands of 50 rows cover the full height of 200, so no pixel is left with unknown
        // content.
        XFillRectangle(x11.display, x11.root, gc, 0, int(i) * 50, kWidth, 50);
    }
    XFreeGC(x11.display, gc);
    XSync(x11.display, False);

    size_t live = LiveObjects();
    PackedDibView dib(CaptureScreenToDib(RECT{0, 0, kWidth, kHeight}));
    ASSERT_TRUE(dib.valid());
    EXPECT_EQ(dib.header().biBitCount, 8);
    EXPECT_EQ(dib.pixelOffset(), 1064u);
    EXPECT_EQ(dib.blockSize(), 1064u + size_t(kWidth) * kHeight);
    for (size_t i = 0; i < colors.size(); ++i) {
        const RGBQUAD& entry = dib.table()[colors[i].pixel];
        // X levels have 16 bits; the high byte is the 8-bit value, so 0xC000 is expected as 0xC0.
        EXPECT_EQ(entry.rgbRed, colors[i].red >> 8) << i;
        EXPECT_EQ(entry.rgbGreen, colors[i].green >> 8) << i;
        EXPECT_EQ(entry.rgbBlue, colors[i].blue >> 8) << i;
        // Samples every seventh row and third column, always including the band's first row, where
        // a vertical shift would show.
        for (int y = int(i) * 50; y < int(i + 1) * 50; y += 7)
            for (int x = 0; x < kWidth; x += 3) ASSERT_EQ(dib.Index(x, y), colors[i].pixel) << x << "," << y;
    }
    EXPECT_EQ(LiveObjects(), live + 1);
}

TEST_F(CaptureOnX, SceneIsTheDesktopOrTealAndTheCleanBackgroundItsCopy) {
    if (kDepth != 8) PaintRootWithPattern();
    CSaverWnd window(0);
    PrepareSceneBackground(window, RECT{0, 0, kWidth, kHeight}, nullptr);
    ASSERT_NE(window.sceneImage, nullptr);
    ImageFacts facts = FactsOf(window.sceneImage);
    EXPECT_EQ(facts.width, kWidth);
    EXPECT_EQ(facts.height, kHeight);
    // Compared before the sprite colours are adopted, while both images are as
    // PrepareSceneBackground left them.
    ExpectSameImage(window.cleanBackground, window.sceneImage);
    DibImage* frame = MakeFrame();
    AdoptSpriteColors(window, frame);
    if (kDepth == 8) {
        EXPECT_EQ(window.scene8Bit, 1);
        EXPECT_EQ(facts.bitCount, 8);
        // On an 8-bit screen the scene is one flat colour, index 6, instead of the desktop
        // picture.
        EXPECT_TRUE(AllIndex(window.sceneImage, 6));
        // Reads the facts again, because those taken earlier date from before AdoptSpriteColors.
        ExpectFrameColors(FactsOf(window.sceneImage).table);
    } else {
        EXPECT_EQ(window.scene8Bit, 0);
        EXPECT_EQ(facts.bitCount, 24);
        const Visual& visual = *lumo::X11().visual;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint32_t expected = Pattern(x, y), got = ImageRgb(window.sceneImage, facts, x, y);
                ASSERT_NEAR(int(got >> 16 & 255), Quantised(expected >> 16 & 255, visual.red_mask), 1) << x << "," << y;
                ASSERT_NEAR(int(got >> 8 & 255), Quantised(expected >> 8 & 255, visual.green_mask), 1) << x << "," << y;
                ASSERT_NEAR(int(got & 255), Quantised(expected & 255, visual.blue_mask), 1) << x << "," << y;
            }
    }
    // The frame was made by this test and is released here, after the last check.
    DibDestroy(frame);
}
