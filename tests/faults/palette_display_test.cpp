// The program on an 8-bit PseudoColor screen: the dialog and the preview
// live with the screen's own colormap and never install one of their own;
// the full-screen saver may claim the display while it runs, and the
// screen's colormap is back once it ends. Selected text stays readable.
#include "support/saver_run.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

namespace faults {
namespace {

using lumo_test::Pause;
using lumo_test::PollUntil;
using lumo_test::SaverRun;

class PaletteDisplayTest : public SaverRun {
protected:
    void StartPaletteServer() {
        StartServer({"640x480x8"});
        ASSERT_EQ(DefaultDepth(x->display(), 0), 8);
    }

    // Exactly the screen's colormap is installed.
    ::testing::AssertionResult OnlyTheDefaultColormapInstalled() {
        int count = 0;
        Colormap* installed = XListInstalledColormaps(x->display(), x->root(), &count);
        std::vector<Colormap> list(installed, installed + count);
        if (installed) XFree(installed);
        Colormap screen = DefaultColormap(x->display(), 0);
        if (list.size() == 1 && list[0] == screen) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << list.size() << " installed, the screen's "
                                             << (std::count(list.begin(), list.end(), screen) ? "among them" : "not");
    }

    Colormap ColormapOf(Window window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(x->display(), window, &attributes);
        return attributes.colormap;
    }

    Window OnlyChildOf(Window parent) {
        std::vector<Window> children = x->Children(parent);
        return children.size() == 1 ? children[0] : 0;
    }
};

int Luminance(uint32_t rgb) { return int((rgb >> 16 & 0xFF) * 299 + (rgb >> 8 & 0xFF) * 587 + (rgb & 0xFF) * 114) / 1000; }

TEST_F(PaletteDisplayTest, DialogSharesTheScreensColormap) {
    StartPaletteServer();
    Run({"/c"});
    Window dialog = x->FindWindow("LumoDialog", "", 10000);
    ASSERT_NE(dialog, 0u);
    Pause(300);
    EXPECT_TRUE(OnlyTheDefaultColormapInstalled());
    EXPECT_EQ(ColormapOf(dialog), DefaultColormap(x->display(), 0));
    // Its face is the light grey of a dialog, in a colour the screen's
    // colormap really holds.
    EXPECT_EQ(x->ReadPixel(dialog, 2, 2), 0xF0F0F0u);
}

TEST_F(PaletteDisplayTest, PreviewSharesTheScreensColormapAndShowsTeal) {
    StartPaletteServer();
    Window host = x->CreatePlainWindow(0, 0, 152, 112);
    Run({"/p", std::to_string(host)});
    Window preview = 0;
    ASSERT_TRUE(PollUntil([&] { return (preview = OnlyChildOf(host)) != 0; }, 5000));
    Pause(500);
    EXPECT_TRUE(OnlyTheDefaultColormapInstalled());
    EXPECT_EQ(ColormapOf(preview), DefaultColormap(x->display(), 0));
    // The teal field, in colours the screen's colormap really holds.
    EXPECT_EQ(x->ReadPixel(host, 2, 2), 0x008080u);
}

TEST_F(PaletteDisplayTest, FullScreenSaverGivesTheScreensColormapBackWhenItEnds) {
    StartPaletteServer();
    Run({"/s"});
    ASSERT_NE(FindSaverWindow(), 0u);
    Pause(300);
    MoveMouse();
    ASSERT_TRUE(EndsWithZero());
    EXPECT_TRUE(PollUntil([&] { return bool(OnlyTheDefaultColormapInstalled()); }, 2000));
}

// All the field's text is selected once Tab reaches it: inside the
// selection there must be text pixels far from its background.
TEST_F(PaletteDisplayTest, SelectedTextInTheFieldIsReadable) {
    StartPaletteServer();
    Run({"/c"});
    Window dialog = x->FindWindow("LumoDialog", "", 10000);
    ASSERT_NE(dialog, 0u);
    Pause(300);
    x->PressKey(XK_Tab);
    x->PressKey(XK_Tab);
    Pause(300);
    std::vector<Window> controls = x->Children(dialog);
    ASSERT_EQ(controls.size(), 4u);
    lumo_test::WindowGeometry field = x->Geometry(controls[3]);
    std::vector<uint32_t> pixels = x->ReadPixels(controls[3], 0, 0, field.width, field.height);
    // The selection: the dark box inside the border.
    int left = field.width, right = -1, top = field.height, bottom = -1;
    for (int yy = 2; yy < field.height - 2; ++yy)
        for (int xx = 2; xx < field.width - 2; ++xx)
            if (Luminance(pixels[size_t(yy * field.width + xx)]) < 128) {
                left = std::min(left, xx), right = std::max(right, xx);
                top = std::min(top, yy), bottom = std::max(bottom, yy);
            }
    ASSERT_GE(right, left) << "no selection shows";
    int darkest = 255, lightest = 0;
    for (int yy = top; yy <= bottom; ++yy)
        for (int xx = left; xx <= right; ++xx) {
            int luminance = Luminance(pixels[size_t(yy * field.width + xx)]);
            darkest = std::min(darkest, luminance);
            lightest = std::max(lightest, luminance);
        }
    EXPECT_GT(lightest - darkest, 128) << "text " << lightest << " on " << darkest;
}

}  // namespace
}  // namespace faults
