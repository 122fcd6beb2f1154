// Windows: the full-screen pop-up, children of a foreign window, refused
// handles and creation.
#include "x11_test_support.h"

#include "platform/linux/testing.h"

namespace lumo_test {
namespace {

// Creates windows through the layer and checks them from two sides: what the Win32 calls report,
// and what a separate X client sees of their geometry, stacking and titles. The messages the
// windows receive land in a shared log, where the cases look up which ones came and in what order.
// SetUp clears the log and the hook so that nothing carries over. Changes made by the other client
// reach the layer as events, so cases pump the queue until the effect shows.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog().clear();
        SetMessageHook(nullptr);
    }
    void TearDown() override {
        // Windows that a case has already lost or destroyed are skipped.
        for (HWND window : created)
            if (IsWindow(window)) DestroyWindow(window);
        PumpFor(10);
        SetMessageHook(nullptr);
    }
    // Cases add a window right after creating it, so it is destroyed even when a later ASSERT
    // leaves the case early.
    std::vector<HWND> created;
};
using DEPTH_SUITE(WindowTest) = WindowTest;

TEST_F(DEPTH_SUITE(WindowTest), FullScreenPopupCoversTheScreenUnmanagedAndStaysOnTop) {
    HWND window = CreateFullScreenWindow();
    ASSERT_NE(window, nullptr);
    created.push_back(window);
    X11Client client;
    Window found = client.FindWindow("LumoTest");
    ASSERT_NE(found, 0u);
    WindowGeometry geometry = client.Geometry(found);
    EXPECT_EQ(geometry.x, 0);
    EXPECT_EQ(geometry.y, 0);
    EXPECT_EQ(geometry.width, kScreenWidth);
    EXPECT_EQ(geometry.height, kScreenHeight);
    // Override-redirect keeps a window manager from placing or resizing the window, which is why
    // exact coordinates can be expected.
    EXPECT_TRUE(geometry.overrideRedirect);
    EXPECT_TRUE(geometry.viewable);
    RECT client_rect;
    ASSERT_TRUE(GetClientRect(window, &client_rect));
    EXPECT_EQ(client_rect.right, kScreenWidth);
    EXPECT_EQ(client_rect.bottom, kScreenHeight);

    // Another client's window raised over it is pushed back under.
    Window intruder = client.CreatePlainWindow(10, 10, 100, 100, true);
    // The layer can answer the intruder only while its messages are pumped, so the order is asked
    // for again until it is right. The last entry is the topmost window.
    EXPECT_TRUE(PumpUntil([&] {
        client.Sync();
        std::vector<Window> order = client.Stacking();
        return !order.empty() && order.back() == found;
    }));
    XDestroyWindow(client.display(), intruder);
}

TEST_F(DEPTH_SUITE(WindowTest), PointerIsHiddenOverTheFullScreenWindow) {
    HWND window = CreateFullScreenWindow();
    ASSERT_NE(window, nullptr);
    created.push_back(window);
    X11Client client;
    client.MovePointer(100, 100);
    // The point lies inside the 640 by 480 window. The cursor changes in response to the move, so
    // this polls too.
    EXPECT_TRUE(PumpUntil([&] { return client.PointerInvisible(); }));
}

TEST_F(DEPTH_SUITE(WindowTest), ChildOfAForeignWindowFillsItAndDiesWithIt) {
    X11Client client;
    Window host = client.CreatePlainWindow(50, 40, 320, 200);
    // A foreign window has no record made by CreateWindowEx; its X id itself serves as the handle.
    HWND hostHandle = reinterpret_cast<HWND>(uintptr_t(host));
    RECT hostRect;
    ASSERT_TRUE(GetClientRect(hostHandle, &hostRect));
    EXPECT_EQ(hostRect.right, 320);
    EXPECT_EQ(hostRect.bottom, 200);

    HWND child = CreateWindowEx(0, TestClass(), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                                hostRect.right, hostRect.bottom, hostHandle, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), hostHandle);
    Window ours = lumo::XWindowOfHandle(child);
    WindowGeometry geometry = client.Geometry(ours);
    WindowGeometry hostGeometry = client.Geometry(host);
    // Position 0, 0 inside the host must come out at the host's own place. Comparing with the
    // reported geometry avoids relying on the requested 50, 40.
    EXPECT_EQ(geometry.x, hostGeometry.x);
    EXPECT_EQ(geometry.y, hostGeometry.y);
    EXPECT_EQ(geometry.width, 320);
    EXPECT_EQ(geometry.height, 200);
    EXPECT_TRUE(geometry.viewable);

    // The X server destroys the child together with its host, without a DestroyWindow call. The
    // layer must notice this and still send the closing messages.
    XDestroyWindow(client.display(), host);
    client.Sync();
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(child); }));
    int destroy = FindLogged(WM_DESTROY);
    int ncDestroy = FindLogged(WM_NCDESTROY);
    // A missing message gives index -1, and a missing WM_DESTROY would then pass the order check
    // below, so both are required first.
    ASSERT_GE(destroy, 0);
    ASSERT_GE(ncDestroy, 0);
    EXPECT_LT(destroy, ncDestroy);
    EXPECT_EQ(Logged(WM_DESTROY).size(), 1u);
    EXPECT_EQ(MessageLog()[size_t(destroy)].window, child);
}

TEST_F(DEPTH_SUITE(WindowTest), HandlesThatNameNoWindowAreRefused) {
    X11Client client;
    Window gone = client.CreatePlainWindow(0, 0, 10, 10);
    XDestroyWindow(client.display(), gone);
    // Waits until the server has carried out the destruction; otherwise the layer, on its own
    // connection, might still find the window.
    client.Sync();
    // One id that was valid a moment ago and three made-up ones. The third is 40 bits wide, more
    // than an X id can hold, so it must not be cut down to 32 bits and looked up.
    for (uintptr_t value : {uintptr_t(gone), uintptr_t(0x1FFFFFF0), uintptr_t(0xFFFFFFFFFFull), uintptr_t(12345)}) {
        HWND handle = reinterpret_cast<HWND>(value);
        RECT rect{1, 2, 3, 4};
        EXPECT_FALSE(GetClientRect(handle, &rect)) << value;
        EXPECT_FALSE(IsWindow(handle)) << value;
        EXPECT_EQ(CreateWindowEx(0, TestClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, handle, nullptr, nullptr,
                                 nullptr),
                  nullptr)
            << value;
    }
    // Creation is refused before the window procedure sees a single message.
    EXPECT_TRUE(MessageLog().empty());
}

TEST_F(DEPTH_SUITE(WindowTest), MinusOneFromCreateRefusesTheWindow) {
    SetMessageHook([](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_CREATE) return false;
        *result = -1;
        return true;
    });
    HWND window = CreateWindowEx(0, TestClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    EXPECT_EQ(window, nullptr);
    ASSERT_FALSE(MessageLog().empty());
    // CreateWindowEx returned null, so the log is the one place to learn the handle the window had
    // during creation.
    HWND attempted = MessageLog().front().window;
    EXPECT_FALSE(IsWindow(attempted));
    EXPECT_GE(FindLogged(WM_NCDESTROY), FindLogged(WM_CREATE));
    // The window asked for WS_VISIBLE, but the refusal must come before it is shown.
    EXPECT_EQ(FindLogged(WM_SHOWWINDOW), -1);
}

TEST_F(DEPTH_SUITE(WindowTest), DestroyingAParentDestroysItsChildrenFirst) {
    HWND parent = CreateWindowEx(0, TestClass(), "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // For a child window the menu argument carries its control id, read back below through
    // GWLP_ID.
    HWND child = CreateWindowEx(0, TestClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, parent,
                                reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetWindowLongPtr(child, GWLP_ID), 7);
    EXPECT_EQ(GetParent(child), parent);
    // Drops the creation messages so that the log holds just the destruction.
    MessageLog().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<LoggedMessage> ncDestroys = Logged(WM_NCDESTROY);
    ASSERT_EQ(ncDestroys.size(), 2u);
    EXPECT_EQ(ncDestroys[0].window, child);
    EXPECT_EQ(ncDestroys[1].window, parent);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(PostMessage(parent, WM_USER, 0, 0));
}

TEST_F(DEPTH_SUITE(WindowTest), WindowLongsAndTextAreKept) {
    HWND window = CreateWindowEx(0, TestClass(), "first", WS_POPUP | WS_CAPTION, 0, 0, 100, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    created.push_back(window);
    // Returns the previous value, which is 0 in a new window.
    EXPECT_EQ(SetWindowLongPtr(window, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtr(window, GWLP_USERDATA), 1234);
    EXPECT_EQ(GetWindowLongPtr(window, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    char text[16];
    // The count leaves out the terminating zero: "first" gives 5.
    EXPECT_EQ(GetWindowText(window, text, sizeof text), 5);
    EXPECT_STREQ(text, "first");
    EXPECT_TRUE(SetWindowText(window, "二番目"));
    // Lengths are in bytes, not characters: three characters of three UTF-8 bytes make 9.
    EXPECT_EQ(GetWindowTextLength(window), int(strlen("二番目")));
    X11Client client;
    EXPECT_NE(client.FindWindow("LumoTest", "二番目"), 0u);
    // The result tells whether the window was disabled before the call: false here, true for the
    // second call below.
    EXPECT_FALSE(EnableWindow(window, FALSE));
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(EnableWindow(window, TRUE));
}

}  // namespace
}  // namespace lumo_test
