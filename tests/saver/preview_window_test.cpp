// The preview on a real host window of a private X server: after every
// tick the window shows, pixel for pixel, what repainting all of it gives,
// while the ticks convert far fewer pixels than whole-window repaints.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "saver/saver_wnd.h"
#include "support/layer_environment.h"
#include "support/x11_client.h"

namespace {

::testing::Environment* const kXvfb = lumo_test::AddXvfbWithFreshLayerPerCase(1100, 600, 24);

constexpr DWORD kPreviewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

struct PreviewCase {
    int width, height, characters;
};

// The program's paint has reached the server before the test's own
// connection reads.
// The program's requests, and its images on their own connection.
void SyncProgram() {
    XSync(lumo::X11().display, False);
    lumo::SyncPaints();
}

void PaintWholeWindow(HWND window) {
    ::InvalidateRect(window, nullptr, FALSE);
    ::UpdateWindow(window);
    SyncProgram();
}

TEST(PreviewWindow, EveryTickShowsWhatAWholeRepaintShows) {
    const PreviewCase cases[] = {
        {152, 112, 9}, {566, 318, 9}, {97, 333, 4}, {1000, 300, 9}, {152, 112, 1},
    };
    // One connection for every case, so no host's id names an earlier one.
    lumo_test::X11Client client;
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.characters << " characters");
        Window host = client.CreatePlainWindow(0, 0, c.width, c.height);
        client.Sync();
        CSaverWnd window(0);
        window.sceneWidth = 640;
        window.sceneHeight = 480;
        window.characterCount = c.characters;
        RECT rect{0, 0, c.width, c.height};
        HWND hostHandle = reinterpret_cast<HWND>(uintptr_t(host));
        ASSERT_TRUE(window.CreateSaverWindow(0, kPreviewStyle, rect, CWnd::FromHandle(hostHandle)));
        ASSERT_EQ(window.previewMode, 1);
        // The first paint, and the exposures of the new window, are done with.
        SyncProgram();
        MSG message;
        while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
            if (message.message != WM_TIMER) ::DispatchMessage(&message);
        PaintWholeWindow(window.m_hWnd);

        lumo::PaintStatistics& statistics = lumo::Windows().paintStatistics;
        uint64_t tickPixels = 0;
        int paintingTicks = 0;
        int mismatches = 0;
        for (int tick = 0; tick < 400 && mismatches == 0; ++tick) {
            uint64_t before = statistics.convertedPixels;
            window.OnTimer(window.timerId);
            SyncProgram();
            if (statistics.convertedPixels != before) ++paintingTicks;
            tickPixels += statistics.convertedPixels - before;
            std::vector<uint32_t> shown = client.ReadPixels(host, 0, 0, c.width, c.height);
            PaintWholeWindow(window.m_hWnd);
            std::vector<uint32_t> whole = client.ReadPixels(host, 0, 0, c.width, c.height);
            if (shown != whole) {
                ++mismatches;
                ADD_FAILURE() << "tick " << tick << " left pixels a whole repaint changes";
            }
        }
        EXPECT_GT(paintingTicks, 100);
        // A whole repaint a painting tick would convert this many.
        uint64_t wholePixels = uint64_t(paintingTicks) * uint64_t(c.width) * uint64_t(c.height);
        EXPECT_LT(tickPixels, wholePixels / 2) << tickPixels << " of " << wholePixels;
        window.DestroyWindow();
        XDestroyWindow(client.display(), host);
        client.Sync();
    }
}

}  // namespace
