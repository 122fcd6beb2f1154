// CSaverWnd against a private X server: the timer, the "Timer Error"
// message, what closing and destruction release, a creation that cannot
// build its scene, and what the paint handler puts on the screen. The
// message box is replaced at link time by the recorder below.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/framework/afx_internal.h"
#include "saver/saver_wnd.h"
#include "support/x11_client.h"
// After GoogleTest: it brings in Xlib.
#include "platform/linux/testing.h"
// After GoogleTest, whose names Xlib's macros would clash with.
#include "platform/linux/testing.h"

namespace {

std::vector<std::string> boxes;

}  // namespace

namespace lumo {
int ShowMessageBox(HWND, LPCSTR text, LPCSTR, UINT) {
    boxes.push_back(text);
    return IDOK;
}
}  // namespace lumo

namespace {

constexpr DWORD kPreviewStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr uint32_t kTeal = 0x008080;

// Runs the message loop for a while, as the program would, so that the X
// server's exposures of the new windows are painted.
void PumpMessages(int milliseconds) {
    DWORD end = ::GetTickCount() + DWORD(milliseconds);
    while (int32_t(end - ::GetTickCount()) > 0) {
        MSG message;
        while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
        ::Sleep(5);
    }
}

// Paints what the server has exposed so far and waits until that painting
// is on the screen. The first sync makes the server handle everything the
// program sent (its windows' mapping), so the exposures that answer it are
// queued here; the second makes it handle the painting before the test's
// own connection reads, as the server takes its clients in no fixed order.
void PaintExposedAndSync() {
    Display* display = lumo::X11().display;
    XSync(display, False);
    MSG message;
    while (::PeekMessage(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) ::DispatchMessage(&message);
    lumo::SyncPaints();  // the images go on a connection of their own
}

class SaverWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        boxes.clear();
        unsetenv("LUMO_TEST_FAIL_SETTIMER");
        host = client.CreatePlainWindow(20, 20, 320, 200);
        client.Sync();
    }
    void TearDown() override {
        unsetenv("LUMO_TEST_FAIL_SETTIMER");
        if (window.m_hWnd) window.DestroyWindow();
        XDestroyWindow(client.display(), host);
        client.Sync();
        MSG message;
        while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    BOOL CreatePreview() {
        window.sceneWidth = 640;
        window.sceneHeight = 480;
        RECT rect{0, 0, 320, 200};
        return window.CreateSaverWindow(0, kPreviewStyle, rect, CWnd::FromHandle(HostHandle()));
    }
    HWND HostHandle() const { return reinterpret_cast<HWND>(uintptr_t(host)); }

    lumo_test::X11Client client;
    Window host = 0;
    CSaverWnd window{0};
};

TEST_F(SaverWndTest, CreationSetsTheTickTimerAndShowsNoMessage) {
    ASSERT_TRUE(CreatePreview());
    EXPECT_EQ(window.timerId, 69u);
    EXPECT_EQ(window.tickBusy, 0);
    EXPECT_EQ(window.previewMode, 1);
    EXPECT_NE(window.className, nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SaverWndTest, RefusedTimerShowsTimerErrorOnceAndTheWindowStays) {
    setenv("LUMO_TEST_FAIL_SETTIMER", "1", 1);
    ASSERT_TRUE(CreatePreview());
    EXPECT_EQ(window.timerId, 0u);
    EXPECT_EQ(boxes, std::vector<std::string>{"Timer Error"});
    EXPECT_TRUE(::IsWindow(window.m_hWnd));
    // Still closes normally.
    HWND handle = window.m_hWnd;
    ::SendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(handle));
}

TEST_F(SaverWndTest, CloseReleasesTheCastAndBackgroundButKeepsTheScene) {
    ASSERT_TRUE(CreatePreview());
    ASSERT_NE(window.cleanBackground, nullptr);
    for (uint32_t i = 0; i < kWalkFrameCount; ++i) ASSERT_NE(window.walkSequence.frames[i], nullptr);
    ASSERT_NE(window.tripSequence.frames[10], nullptr);
    ASSERT_NE(window.spellSequence.frames[0], nullptr);
    ASSERT_NE(window.groundMark, nullptr);
    HWND handle = window.m_hWnd;

    ::SendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(window.m_hWnd, nullptr);
    for (uint32_t i = 0; i < kWalkFrameCount; ++i) EXPECT_EQ(window.walkSequence.frames[i], nullptr);
    EXPECT_EQ(window.tripSequence.frames[10], nullptr);
    EXPECT_EQ(window.spellSequence.frames[0], nullptr);
    EXPECT_EQ(window.groundMark, nullptr);
    EXPECT_EQ(window.cleanBackground, nullptr);
    EXPECT_NE(window.sceneImage, nullptr);  // the destructor releases it
}

TEST_F(SaverWndTest, SceneTooLargeForMemoryCreatesNoWindow) {
    window.sceneWidth = 200000;
    window.sceneHeight = 200000;
    RECT huge{0, 0, 200000, 200000};
    EXPECT_FALSE(window.CreateSaverWindow(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WS_POPUP | WS_VISIBLE, huge, nullptr));
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(window.sceneImage, nullptr);
    EXPECT_EQ(window.cleanBackground, nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SaverWndTest, PreviewStretchesTheTealSceneOverTheWholeHost) {
    ASSERT_TRUE(CreatePreview());
    PumpMessages(300);
    PaintExposedAndSync();
    std::vector<uint32_t> pixels = client.ReadPixels(host, 0, 0, 320, 200);
    ASSERT_EQ(pixels.size(), 320u * 200u);
    size_t teal = 0;
    for (uint32_t pixel : pixels) teal += pixel == kTeal;
    EXPECT_EQ(teal, pixels.size());
}

TEST_F(SaverWndTest, PreviewFollowsAHostOfAnySize) {
    XResizeWindow(client.display(), host, 97, 333);
    client.Sync();
    window.sceneWidth = 640;
    window.sceneHeight = 480;
    RECT rect{0, 0, 97, 333};
    ASSERT_TRUE(window.CreateSaverWindow(0, kPreviewStyle, rect, CWnd::FromHandle(HostHandle())));
    PumpMessages(300);
    PaintExposedAndSync();
    EXPECT_EQ(client.ReadPixel(host, 0, 0), kTeal);
    EXPECT_EQ(client.ReadPixel(host, 96, 332), kTeal);
    EXPECT_EQ(client.ReadPixel(host, 48, 166), kTeal);
}

TEST_F(SaverWndTest, FullScreenPaintCopiesOnlyTheInvalidPartOneToOne) {
    int width = ::GetSystemMetrics(SM_CXSCREEN);
    int height = ::GetSystemMetrics(SM_CYSCREEN);
    window.sceneWidth = width;
    window.sceneHeight = height;
    RECT screen{0, 0, width, height};
    ASSERT_TRUE(window.CreateSaverWindow(0, WS_POPUP | WS_VISIBLE, screen, nullptr));
    ASSERT_EQ(window.scene8Bit, 0);
    PumpMessages(300);
    // Everything exposed or invalidated so far is painted from the clean scene first.
    PaintExposedAndSync();
    // Paint the scene's memory one colour, with a marker pixel, and let only a part through.
    BITMAPINFOHEADER* header = static_cast<BITMAPINFOHEADER*>(::GlobalLock(window.sceneImage->headerBlock));
    ASSERT_NE(header, nullptr);
    size_t stride = (size_t(header->biWidth) * 3 + 3) & ~size_t(3);
    for (int row = 0; row < height; ++row) {
        BYTE* line = window.sceneImage->bits + stride * size_t(row);
        for (int x = 0; x < width; ++x) {
            line[3 * x] = 0x56;
            line[3 * x + 1] = 0x34;
            line[3 * x + 2] = 0x12;
        }
    }
    BYTE* marker = window.sceneImage->bits + stride * size_t(height - 1 - 25) + 3 * 15;  // (15, 25), bottom-up rows
    marker[0] = 0xFF;
    marker[1] = 0xFF;
    marker[2] = 0xFF;
    ::GlobalUnlock(window.sceneImage->headerBlock);

    RECT part{10, 20, 30, 40};
    ::InvalidateRect(window.m_hWnd, &part, FALSE);
    ::UpdateWindow(window.m_hWnd);
    // The server has the paint before the other client looks.
    lumo::SyncPaints();
    Window root = client.root();
    EXPECT_EQ(client.ReadPixel(root, 10, 20), 0x123456u);
    EXPECT_EQ(client.ReadPixel(root, 29, 39), 0x123456u);
    EXPECT_EQ(client.ReadPixel(root, 15, 25), 0xFFFFFFu);
    EXPECT_NE(client.ReadPixel(root, 30, 20), 0x123456u);
    EXPECT_NE(client.ReadPixel(root, 10, 40), 0x123456u);
    EXPECT_NE(client.ReadPixel(root, 9, 19), 0x123456u);
}

}  // namespace
