// The full-screen window's input and activation rules, driven by sending
// messages straight to a hidden CSaverFullWnd and reading what it posted
// from the message queue.
#include <gtest/gtest.h>

#include <vector>

#include "saver/saver_full_wnd.h"
#include "support/layer_environment.h"

namespace {

::testing::Environment* const xvfb =
    lumo_test::AddXvfbWithFreshLayerPerCase(800, 600, 24);

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Records what reaches default processing. System commands stop there, so
// that no refused or accepted command acts on the test's window.
class ProbeFullWnd : public CSaverFullWnd {
public:
    // Grows with each message until a test clears it, so DefaultSaw answers for everything since
    // the last clear.
    std::vector<Received> defaults;

    // The probe is a member of the fixture, not a heap object, so it must not delete itself when
    // its window is destroyed.
    ProbeFullWnd() { autoDelete = 0; }
    BOOL CreateHidden() {
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 64, 48, nullptr, nullptr);
    }
    bool DefaultSaw(UINT message) const {
        for (const Received& r : defaults)
            if (r.message == message) return true;
        return false;
    }

protected:
    // Records the message before passing it on, so messages that default processing sends in turn
    // are listed after the one that caused them.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        defaults.push_back({message, wParam, lParam});
        if (message == WM_SYSCOMMAND) return 0;
        return CSaverFullWnd::DefWindowProc(message, wParam, lParam);
    }
};

class FullScreenRules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.CreateHidden());
        // Creating the window may queue messages and reach default processing; both records are
        // emptied so that a test sees only what it sends.
        DrainQueue();
        window.defaults.clear();
    }
    void TearDown() override {
        window.DestroyWindow();
        // Destruction can post WM_QUIT, as the lifetime test below shows, and the queue outlives
        // the fixture, so it is emptied before the next test.
        DrainQueue();
    }
    // Sending runs the window's handler before returning, so any close it posts is already in the
    // queue when TakeCloses looks.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessage(window.m_hWnd, message, wParam, lParam);
    }
    // How many WM_CLOSE messages the window has posted to itself; takes them.
    int TakeCloses() {
        int closes = 0;
        MSG message;
        // The messages are removed but never dispatched, so the window survives its own close
        // requests and one window can serve a whole table of cases.
        while (::PeekMessage(&message, window.m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) {
            EXPECT_EQ(message.wParam, WPARAM(0));
            EXPECT_EQ(message.lParam, LPARAM(0));
            ++closes;
        }
        return closes;
    }
    static void DrainQueue() {
        MSG message;
        // A null window also takes messages posted to the thread itself, such as WM_QUIT.
        while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    ProbeFullWnd window;
};

TEST_F(FullScreenRules, FirstMouseMoveIsStoredAndOnlyAMoveAwayCloses) {
    // -1 in both fields means that no move has been stored yet.
    EXPECT_EQ(window.firstMouseX, -1);
    EXPECT_EQ(window.firstMouseY, -1);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
    EXPECT_EQ(window.firstMouseX, 300);
    EXPECT_EQ(window.firstMouseY, 200);
    EXPECT_EQ(TakeCloses(), 0);

    Send(WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
    EXPECT_EQ(TakeCloses(), 0);

    // One pixel on one axis is enough. The next move is also compared with the stored 300, 200,
    // not with this position.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(300, 201));
    EXPECT_EQ(TakeCloses(), 1);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(299, 200));
    EXPECT_EQ(TakeCloses(), 1);
    // The stored position never moves on.
    EXPECT_EQ(window.firstMouseX, 300);
    EXPECT_EQ(window.firstMouseY, 200);
    // All four moves reach default processing, including the two that asked for a close.
    EXPECT_EQ(window.defaults.size(), 4u);
}

TEST_F(FullScreenRules, ScreenSaveAndCloseCommandsAreRefusedWhole) {
    // Win32 programs usually mask off the low four bits before comparing a system command. This
    // window compares the whole value, so SC_CLOSE | 0x1, which is 0xF061, is not refused.
    const struct {
        UINT command;
        bool defaultProcessing;
    } cases[] = {
        {SC_SCREENSAVE, false},
        {SC_CLOSE, false},
        {SC_SCREENSAVE | 0x2, true},  // the low four bits are part of the command
        {SC_CLOSE | 0x1, true},
        {0xF020, true},  // minimize
        {0xF100, true},  // the window menu from the keyboard
    };
    for (const auto& c : cases) {
        window.defaults.clear();
        // The result is 0 either way, since the probe also answers 0 for commands that get
        // through; the next check is the one that tells the cases apart.
        EXPECT_EQ(Send(WM_SYSCOMMAND, c.command, 0), 0) << std::hex << c.command;
        EXPECT_EQ(window.DefaultSaw(WM_SYSCOMMAND), c.defaultProcessing) << std::hex << c.command;
    }
    // Refusing SC_CLOSE must not turn into a posted WM_CLOSE either.
    EXPECT_EQ(TakeCloses(), 0);
}

TEST_F(FullScreenRules, NonClientDeactivationReturnsFalseWithoutDefaultProcessing) {
    // In Win32, answering FALSE here refuses the change to the inactive look. Activation takes the
    // normal path.
    EXPECT_EQ(Send(WM_NCACTIVATE, FALSE), FALSE);
    EXPECT_FALSE(window.DefaultSaw(WM_NCACTIVATE));
    Send(WM_NCACTIVATE, TRUE);
    EXPECT_TRUE(window.DefaultSaw(WM_NCACTIVATE));
    EXPECT_EQ(TakeCloses(), 0);
}

TEST_F(FullScreenRules, EveryKeyButtonAndDeactivationAsksForOneCloseAndNothingElseDoes) {
    // The second WA_INACTIVE case sets the high word, the minimized flag, so the decision must
    // rest on the low word alone. VK_SHIFT shows that a modifier key by itself is enough to close.
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool closes;
    } cases[] = {
        {WM_KEYDOWN, 'A', 1, true},
        {WM_KEYDOWN, VK_SHIFT, 1, true},
        {WM_SYSKEYDOWN, VK_MENU, 0x20000001, true},
        {WM_SYSKEYDOWN, VK_F4, 0x20000001, true},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), true},
        {WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(5, 5), true},
        {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5), true},
        {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0, true},
        {WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0, true},
        {WM_ACTIVATEAPP, FALSE, 0, true},
        // Releases, characters and activation leave the saver running.
        {WM_KEYUP, 'A', 0xC0000001, false},
        {WM_SYSKEYUP, VK_MENU, 0xC0000001, false},
        {WM_CHAR, 'a', 1, false},
        {WM_LBUTTONUP, 0, MAKELPARAM(5, 5), false},
        {WM_RBUTTONUP, 0, MAKELPARAM(5, 5), false},
        {WM_MBUTTONUP, 0, MAKELPARAM(5, 5), false},
        {WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0, false},
        {WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0, false},
        {WM_ACTIVATEAPP, TRUE, 0, false},
    };
    for (const auto& c : cases) {
        window.defaults.clear();
        LRESULT result = Send(c.message, c.wParam, c.lParam);
        EXPECT_EQ(result, 0) << std::hex << c.message;
        // Taking the closes also empties them from the queue, so one case cannot add to the count
        // of the next.
        EXPECT_EQ(TakeCloses(), c.closes ? 1 : 0) << std::hex << c.message << " " << c.wParam;
        // Asking for a close does not swallow the message: closing and harmless messages alike go
        // on to default processing.
        EXPECT_TRUE(window.DefaultSaw(c.message)) << std::hex << c.message;
    }
}

TEST_F(FullScreenRules, CursorIsRemovedForEveryHitTestWithoutDefaultProcessing) {
    // Values outside the client area are included so that the rule cannot depend on the hit test;
    // -2 travels in the low word as 0xFFFE.
    const int hitTests[] = {HTCLIENT, 0, -2, 2, 18};
    for (int hitTest : hitTests) {
        EXPECT_EQ(Send(WM_SETCURSOR, WPARAM(window.m_hWnd), MAKELPARAM(hitTest, WM_MOUSEMOVE)), TRUE);
    }
    EXPECT_FALSE(window.DefaultSaw(WM_SETCURSOR));
}

TEST(FullScreenLifetime, DestructionPostsQuitAndDeletesTheObject) {
    // Reports its own destruction through a flag that outlives it. The pointer must be set before
    // the window is destroyed, because the destructor writes through it unconditionally.
    struct Watched : CSaverFullWnd {
        bool* deleted = nullptr;
        ~Watched() override { *deleted = true; }
    };
    bool deleted = false;
    Watched* window = new Watched;
    window->deleted = &deleted;
    // Unlike the probe, a window left at its default deletes itself, so it has to come from new
    // and is not deleted here.
    ASSERT_EQ(window->autoDelete, 1);
    ASSERT_TRUE(window->CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 32, 32, nullptr, nullptr));
    // The handle is copied first because the object is gone once DestroyWindow returns.
    HWND handle = window->m_hWnd;
    ::DestroyWindow(handle);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(handle));
    MSG message;
    bool quit = false;
    // Only a quit message with exit code 0 counts. The loop runs on until the queue is empty, so
    // no quit message is left for a later test.
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message == WM_QUIT) quit = quit || message.wParam == 0;
    EXPECT_TRUE(quit);
}

}  // namespace
