// Input and activation of the full-screen window, driven through XTest by a
// second client, as a user at the keyboard would.
#include "x11_test_support.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <X11/keysym.h>

#include "platform/linux/base/linux_backend.h"
#include "platform/linux/testing.h"

namespace lumo_test {
namespace {

// Drives a full-screen window from separate X clients, pumps the program's message loop and checks
// what ends up in the message log. The log and the message hook are shared by all cases, so set-up
// empties the log before the window is made, and cases that care only about later messages clear
// it again or search from a remembered index. Teardown removes the hook first, since a hook may
// capture locals of a case that has ended. The keyboard-grab case makes its own window, because
// the keyboard must be held before that window exists.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageLog().clear();
        SetMessageHook(nullptr);
        // The pointer is placed before the window exists, so the first mouse move and the clicks
        // have a known position to report.
        client.MovePointer(123, 77);
        window = CreateFullScreenWindow();
        ASSERT_NE(window, nullptr);
        PumpFor(20);
    }
    void TearDown() override {
        SetMessageHook(nullptr);
        // The Alt+F4 case ends with the window already destroyed, so the handle may be dead here.
        if (IsWindow(window)) DestroyWindow(window);
        PumpFor(5);
    }
    // Log entries before index start don't count. The result is false when the pumping ends
    // without the message.
    bool WaitFor(UINT message, size_t start = 0) {
        return PumpUntil([&] { return FindLogged(message, start) >= 0; });
    }
    X11Client client;
    HWND window = nullptr;
};
using DEPTH_SUITE(InputTest) = InputTest;

// The held keys are down while key is pressed. The kind of down message also decides which
// character message is looked for.
struct KeyCase {
    const char* name;
    KeySym key;
    std::vector<KeySym> held;
    UINT down;
    WPARAM virtualKey;
    WPARAM character;  // 0: none expected
};

class KeyTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};
using DEPTH_SUITE(KeyTest) = KeyTest;

TEST_P(DEPTH_SUITE(KeyTest), KeyGivesItsVirtualKeyAndCharacter) {
    const KeyCase& c = GetParam();
    MessageLog().clear();
    client.PressKey(c.key, c.held);
    // Matches the message and the key together, because a held modifier logs a key down of its
    // own: with ShiftedDigit, VK_SHIFT comes as well as '1'.
    ASSERT_TRUE(PumpUntil([&] {
        for (const LoggedMessage& m : MessageLog())
            if (m.message == c.down && m.wParam == c.virtualKey) return true;
        return false;
    })) << c.name;
    // The release and the character may trail the key down. The extra time also lets an unwanted
    // character show up in the cases that expect none.
    PumpFor(20);
    bool released = false;
    // Win32 reports a release as WM_SYSKEYUP while Alt is down and as WM_KEYUP otherwise, so
    // either kind is accepted.
    for (const LoggedMessage& m : MessageLog())
        if ((m.message == WM_KEYUP || m.message == WM_SYSKEYUP) && m.wParam == c.virtualKey) released = true;
    EXPECT_TRUE(released);
    // With Alt held the character comes as WM_SYSCHAR: AltLetter looks for its 'x' there, the
    // other cases in WM_CHAR.
    std::vector<LoggedMessage> characters = Logged(c.down == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR);
    if (c.character) {
        ASSERT_EQ(characters.size(), 1u);
        EXPECT_EQ(characters[0].wParam, c.character);
    } else {
        EXPECT_TRUE(characters.empty());
    }
    for (const LoggedMessage& m : MessageLog()) EXPECT_EQ(m.window, window);
}

INSTANTIATE_DEPTH_SUITE_P(
    Keys, DEPTH_SUITE(KeyTest),
    ::testing::Values(KeyCase{"Letter", XK_a, {}, WM_KEYDOWN, 'A', 'a'},
                      KeyCase{"ShiftedDigit", XK_1, {XK_Shift_L}, WM_KEYDOWN, '1', '!'},
                      KeyCase{"Escape", XK_Escape, {}, WM_KEYDOWN, VK_ESCAPE, 27},
                      KeyCase{"Return", XK_Return, {}, WM_KEYDOWN, VK_RETURN, 13},
                      KeyCase{"F5", XK_F5, {}, WM_KEYDOWN, 0x74, 0},
                      KeyCase{"Left", XK_Left, {}, WM_KEYDOWN, VK_LEFT, 0},
                      KeyCase{"Delete", XK_Delete, {}, WM_KEYDOWN, VK_DELETE, 127},
                      KeyCase{"Shift", XK_Shift_L, {}, WM_KEYDOWN, VK_SHIFT, 0},
                      KeyCase{"AltLetter", XK_x, {XK_Alt_L}, WM_SYSKEYDOWN, 'X', 'x'}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(DEPTH_SUITE(InputTest), ButtonsGiveTheirMessages) {
    struct ButtonCase {
        unsigned int button;
        UINT down, up;
    };
    // The wheel's turns count as a (middle) button press.
    for (ButtonCase c : {ButtonCase{Button1, WM_LBUTTONDOWN, WM_LBUTTONUP}, ButtonCase{Button2, WM_MBUTTONDOWN, WM_MBUTTONUP},
                         ButtonCase{Button3, WM_RBUTTONDOWN, WM_RBUTTONUP}, ButtonCase{Button4, WM_MBUTTONDOWN, WM_MBUTTONUP}}) {
        // Without this, Button4 would be satisfied by the messages Button2 left, as both expect
        // the middle button's.
        MessageLog().clear();
        client.Click(c.button);
        // The release comes last, so once it is logged the press must already stand at a lower
        // index.
        ASSERT_TRUE(WaitFor(c.up)) << c.button;
        int down = FindLogged(c.down);
        ASSERT_GE(down, 0);
        EXPECT_LT(down, FindLogged(c.up));
        EXPECT_EQ(MessageLog()[size_t(down)].lParam, MAKELPARAM(123, 77));
    }
}

TEST_F(DEPTH_SUITE(InputTest), FirstMouseMoveArrivesWithoutMotionThenMotionFollowsSetCursor) {
    // The pointer has not moved since before the window was made, so this move comes from the
    // window appearing beneath it.
    ASSERT_TRUE(WaitFor(WM_MOUSEMOVE));
    std::vector<LoggedMessage> moves = Logged(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(123, 77));

    // Searching from here keeps the first move, at 123, 77, from being taken for the new one.
    size_t start = MessageLog().size();
    client.MovePointer(200, 150);
    ASSERT_TRUE(WaitFor(WM_MOUSEMOVE, start));
    int setCursor = FindLogged(WM_SETCURSOR, start);
    int move = FindLogged(WM_MOUSEMOVE, start);
    ASSERT_GE(setCursor, 0);
    EXPECT_LT(setCursor, move);
    const LoggedMessage& cursor = MessageLog()[size_t(setCursor)];
    // WM_SETCURSOR names the window in wParam; the low word of lParam is the hit-test result and
    // the high word the mouse message that caused it.
    EXPECT_EQ(cursor.wParam, WPARAM(reinterpret_cast<uintptr_t>(window)));
    EXPECT_EQ(LOWORD(cursor.lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(cursor.lParam), WM_MOUSEMOVE);
    EXPECT_EQ(MessageLog()[size_t(move)].lParam, MAKELPARAM(200, 150));
}

// Input the server has already sent goes before a timer that is due, though
// the message loop reads the connection lazily between its waits.
TEST_F(DEPTH_SUITE(InputTest), InputTheServerHasSentComesBeforeADueTimer) {
    // The 10 ms timer is overdue after the 30 ms sleep, during which no messages are pumped.
    ASSERT_NE(SetTimer(window, 7, 10, nullptr), UINT_PTR(0));
    ::Sleep(30);
    client.MovePointer(300, 200);
    // Polling the program's own connection shows that the event has arrived without reading it, as
    // pumping would do.
    pollfd connection{ConnectionNumber(lumo::X11().display), POLLIN, 0};
    ASSERT_EQ(poll(&connection, 1, 2000), 1);  // the motion waits, unread, on the connection
    MSG msg;
    bool movedFirst = false;
    for (;;) {
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        // The loop stops at the first timer message, so movedFirst is set only if the motion was
        // retrieved before it.
        if (msg.message == WM_TIMER) break;
        if (msg.message == WM_MOUSEMOVE && msg.lParam == MAKELPARAM(300, 200)) movedFirst = true;
        DispatchMessage(&msg);
    }
    EXPECT_TRUE(movedFirst);
    KillTimer(window, 7);
}

TEST_F(DEPTH_SUITE(InputTest), FocusTakenByAnotherClientDeactivates) {
    EXPECT_EQ(GetActiveWindow(), window);
    size_t start = MessageLog().size();
    Window other = client.CreatePlainWindow(0, 0, 50, 50, true);
    XSetInputFocus(client.display(), other, RevertToParent, CurrentTime);
    client.Sync();
    // WM_ACTIVATEAPP is the last of the three messages, so the other two must be in the log by
    // now.
    ASSERT_TRUE(WaitFor(WM_ACTIVATEAPP, start));
    int nc = FindLogged(WM_NCACTIVATE, start), activate = FindLogged(WM_ACTIVATE, start),
        app = FindLogged(WM_ACTIVATEAPP, start);
    ASSERT_GE(nc, 0);
    ASSERT_GE(activate, 0);
    EXPECT_LT(nc, activate);
    EXPECT_LT(activate, app);
    EXPECT_EQ(MessageLog()[size_t(nc)].wParam, WPARAM(FALSE));
    // Only the low word holds the activation state; the high word tells whether the window is
    // minimized.
    EXPECT_EQ(LOWORD(MessageLog()[size_t(activate)].wParam), WA_INACTIVE);
    EXPECT_EQ(MessageLog()[size_t(app)].wParam, WPARAM(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    XDestroyWindow(client.display(), other);
}

TEST_F(DEPTH_SUITE(InputTest), AltF4AsksToCloseThroughTheSystemCommand) {
    bool refuseClose = true;
    // The hook holds refuseClose by reference, so changing the variable later changes its answer.
    // Returning false leaves the message to its usual handling.
    SetMessageHook([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        if (message != WM_SYSCOMMAND || wParam != SC_CLOSE || !refuseClose) return false;
        *result = 0;
        return true;
    });
    client.PressKey(XK_F4, {XK_Alt_L});
    ASSERT_TRUE(WaitFor(WM_SYSCOMMAND));
    // Looks for VK_F4 itself, since the Alt key gives a WM_SYSKEYDOWN of its own.
    int key = -1;
    for (size_t i = 0; i < MessageLog().size() && key < 0; ++i)
        if (MessageLog()[i].message == WM_SYSKEYDOWN && MessageLog()[i].wParam == VK_F4) key = int(i);
    ASSERT_GE(key, 0);
    EXPECT_LT(key, FindLogged(WM_SYSCOMMAND));
    EXPECT_EQ(Logged(WM_SYSCOMMAND)[0].wParam, WPARAM(SC_CLOSE));
    PumpFor(20);
    EXPECT_TRUE(IsWindow(window));  // refused, as the saver does

    refuseClose = false;
    client.PressKey(XK_F4, {XK_Alt_L});
    // No start index is needed: WM_CLOSE comes from the default handling of SC_CLOSE, which the
    // hook held back the first time.
    ASSERT_TRUE(WaitFor(WM_CLOSE));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }));
}

TEST_F(DEPTH_SUITE(InputTest), SystemCommandArrivesFromAnotherProgram) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = lumo::XWindowOfHandle(window);
    event.xclient.message_type = XInternAtom(client.display(), "_LUMO_SYSCOMMAND", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = SC_SCREENSAVE;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(client.display(), event.xclient.window, False, NoEventMask, &event);
    client.Sync();
    ASSERT_TRUE(WaitFor(WM_SYSCOMMAND));
    EXPECT_EQ(Logged(WM_SYSCOMMAND)[0].wParam, WPARAM(SC_SCREENSAVE));
    EXPECT_TRUE(IsWindow(window));
}

// Another program holding the keyboard does not stop the saver: it runs, the
// mouse still reaches it, and it takes the keyboard once the other lets go.
TEST(DEPTH_SUITE(GrabTest), KeyboardHeldElsewhereAtStartIsTakenWhenReleased) {
    X11Client other;
    Window holder = other.CreatePlainWindow(0, 0, 20, 20, true);
    // The grab must be in place before the window is created, or the case would test an ordinary
    // start.
    ASSERT_EQ(XGrabKeyboard(other.display(), holder, True, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    other.Sync();
    MessageLog().clear();
    HWND window = CreateFullScreenWindow();
    ASSERT_NE(window, nullptr);
    other.Click(Button1);
    EXPECT_TRUE(PumpUntil([&] { return FindLogged(WM_LBUTTONDOWN) >= 0; }));

    XUngrabKeyboard(other.display(), CurrentTime);
    other.Sync();
    X11Client third;
    // X has no request that asks who holds the keyboard, so a third client tries to grab it.
    // AlreadyGrabbed means the program has it, as the first holder has let go. A grab that
    // succeeds is undone at once, so it doesn't block the program's next attempt.
    EXPECT_TRUE(PumpUntil([&] {
        int result = XGrabKeyboard(third.display(), third.root(), True, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (result == GrabSuccess) XUngrabKeyboard(third.display(), CurrentTime);
        third.Sync();
        return result == AlreadyGrabbed;
    }));
    EXPECT_TRUE(IsWindow(window));
    // Taking the keyboard late must not log a change of activation after the click. The max guards
    // against a missing click, whose -1 would become a huge index.
    EXPECT_EQ(FindLogged(WM_ACTIVATEAPP, size_t(std::max(0, FindLogged(WM_LBUTTONDOWN)))), -1);
    DestroyWindow(window);
}

// On XWayland the compositor gives the focus, and may move it through a
// surface of its own and straight back: only a focus that stays away is a
// loss of activation. The test's client plays the compositor.
class XWaylandFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the window is made, and switched off again in teardown so that other cases
        // run without it.
        lumo::SetXWaylandFallback(true);
        MessageLog().clear();
        window = CreateFullScreenWindow();
        ASSERT_NE(window, nullptr);
        xwindow = lumo::FindWindowRecord(window)->xwindow;
        // The server refuses to focus a window that is not viewable, so the focus waits for the
        // mapping.
        ASSERT_TRUE(PumpUntil([&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(compositor.display(), xwindow, &attributes) &&
                   attributes.map_state == IsViewable;
        }));
        GiveFocus(xwindow);
        // The program must have noticed the focus first, or a case could take it away before it
        // counted as given.
        ASSERT_TRUE(PumpUntil([] { return lumo::Windows().focusGiven; }));
    }
    void TearDown() override {
        SetMessageHook(nullptr);
        if (IsWindow(window)) DestroyWindow(window);
        PumpFor(5);
        lumo::SetXWaylandFallback(false);
    }
    // Passing None leaves the keyboard focus with no window at all.
    void GiveFocus(Window to) {
        XSetInputFocus(compositor.display(), to, RevertToNone, CurrentTime);
        compositor.Sync();
    }
    X11Client compositor;
    HWND window = nullptr;
    Window xwindow = None;
};
using DEPTH_SUITE(XWaylandFocusTest) = XWaylandFocusTest;

TEST_F(DEPTH_SUITE(XWaylandFocusTest), AFocusThatComesBackAtOnceKeepsTheActivation) {
    size_t start = MessageLog().size();
    GiveFocus(None);
    PumpFor(20);
    GiveFocus(xwindow);
    // Pumps long after the focus is back, so that a loss merely delayed would still be logged.
    PumpFor(600);
    EXPECT_EQ(FindLogged(WM_ACTIVATEAPP, start), -1);
    EXPECT_EQ(GetActiveWindow(), window);
}

// GetMessage with nothing else to wait for: its sleep ends when the grace
// does, not at the next timer.
TEST_F(DEPTH_SUITE(XWaylandFocusTest), AFocusThatStaysAwayDeactivatesWhenItsGraceIsOver) {
    constexpr UINT kDeactivated = WM_USER + 7;
    SetMessageHook([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
        // GetMessage returns only posted messages, so the deactivation, seen by the hook, posts
        // one that can end the loop below.
        if (message == WM_ACTIVATEAPP && !wParam) PostMessage(window, kDeactivated, 0, 0);
        return false;
    });
    constexpr UINT_PTR kGiveUpTimer = 9;
    // Keeps a failing case from sleeping forever: if this timer fires first, the loop ends and the
    // check of msg fails.
    ASSERT_NE(SetTimer(window, kGiveUpTimer, 5000, nullptr), UINT_PTR(0));
    size_t start = MessageLog().size();
    auto left = std::chrono::steady_clock::now();
    GiveFocus(None);
    MSG msg{};
    while (GetMessage(&msg, nullptr, 0, 0) && msg.message != kDeactivated && msg.message != WM_TIMER)
        DispatchMessage(&msg);
    auto waited = std::chrono::steady_clock::now() - left;
    KillTimer(window, kGiveUpTimer);
    ASSERT_EQ(msg.message, kDeactivated) << "the focus that left was never counted as lost";
    // The lower bound shows that the loss was not reported at once; the upper one stays under the
    // timer's 5000 ms, so the timer can't have ended the sleep.
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::milliseconds(4000)) << "the sleep did not end with the grace";
    int app = FindLogged(WM_ACTIVATEAPP, start);
    ASSERT_GE(app, 0);
    EXPECT_EQ(MessageLog()[size_t(app)].wParam, WPARAM(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

}  // namespace
}  // namespace lumo_test
