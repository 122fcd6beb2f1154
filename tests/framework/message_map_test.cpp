// Message-map dispatch: the chain from derived to base map, the crackers'
// unpacking of wParam/lParam, default processing of the current message,
// and the end of a window's life.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/framework/afx.h"

namespace {

// The value serves only as a key for the handle lookups and is never dereferenced. Tests that bind
// or wrap handles side by side need different values.
HWND FakeHandle(uintptr_t value) { return reinterpret_cast<HWND>(value); }

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Records what reaches default processing instead of passing it to the system.
class RecordingWnd : public CWnd {
public:
    std::vector<std::string> calls;
    std::vector<Received> defaults;
    // A value that differs from the 0 and TRUE the handlers here give, so a result of 0x5A shows
    // that default processing supplied it.
    LRESULT defaultResult = 0x5A;

protected:
    // Keeps the three values exactly as they arrive, so a test can check which message reached
    // default processing and how often.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        defaults.push_back({message, wParam, lParam});
        return defaultResult;
    }
};

// OnPaint is mapped only at this level, while OnTimer is mapped again in DerivedWnd. One case
// tests the walk down the chain, the other tests which entry wins.
class BaseWnd : public RecordingWnd {
protected:
    afx_msg void OnPaint() { calls.push_back("base OnPaint"); }
    afx_msg void OnTimer(UINT_PTR id) { calls.push_back("base OnTimer " + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};

// The second name is the class whose map is searched next when this one has no matching entry.
BEGIN_MESSAGE_MAP(BaseWnd, RecordingWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
public:
    UINT flags = 0;
    CPoint point;
    CWnd* cursorWindow = nullptr;
    UINT hitTest = 0;
    UINT mouseMessage = 0;
    // Starts outside the WA_ values, because WA_INACTIVE is 0 and a zero start could not show that
    // the handler ran.
    UINT activateState = 99;
    CWnd* activateOther = nullptr;
    BOOL minimized = -1;
    UINT key = 0, repeat = 0, keyFlags = 0;
    bool nestPaintInKeyDown = false;
    bool destroyedAfterUnbind = false;

protected:
    afx_msg void OnTimer(UINT_PTR id) { calls.push_back("derived OnTimer " + std::to_string(id)); }
    afx_msg void OnMouseMove(UINT mouseFlags, CPoint where) {
        flags = mouseFlags;
        point = where;
    }
    afx_msg BOOL OnSetCursor(CWnd* window, UINT code, UINT message) {
        cursorWindow = window;
        hitTest = code;
        mouseMessage = message;
        return TRUE;
    }
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL isMinimized) {
        activateState = state;
        activateOther = other;
        minimized = isMinimized;
    }
    // The nested paint is dispatched before Default(), so Default() can pass on the key message
    // only if the dispatcher restores the current message after the inner call returns.
    afx_msg void OnKeyDown(UINT pressed, UINT count, UINT keyData) {
        key = pressed;
        repeat = count;
        keyFlags = keyData;
        if (nestPaintInKeyDown) AfxCallWndProc(this, m_hWnd, WM_PAINT, 0, 0);
        Default();
    }
    afx_msg BOOL OnNcActivate(BOOL) { return FALSE; }
    afx_msg void OnCommandSeven() { calls.push_back("command 7"); }
    // Looks up the handle bound in SetUp, so the two 0x7100 values must stay equal. The flag turns
    // true only if both the lookup and m_hWnd are already empty when this runs.
    void PostNcDestroy() override {
        calls.push_back("PostNcDestroy");
        destroyedAfterUnbind = CWnd::FromHandlePermanent(FakeHandle(0x7100)) == nullptr && m_hWnd == nullptr;
    }
    // OnLButtonDown and OnSysCommand are the base class's: default processing.
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_ACTIVATE()
    ON_WM_KEYDOWN()
    ON_WM_NCACTIVATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_SYSCOMMAND()
    ON_COMMAND(7, OnCommandSeven)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    // Messages are sent to a bound object, so FromHandle can find the fixture's own window by its
    // handle.
    void SetUp() override { ASSERT_TRUE(window.Attach(FakeHandle(0x7100))); }
    // Frees the handle for the next test, since Attach refuses one that is still bound.
    void TearDown() override { window.Detach(); }
    // Calls the dispatcher directly, with no message queue, so the handler has finished when this
    // returns and its result comes back to the test.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return AfxCallWndProc(&window, window.m_hWnd, message, wParam, lParam);
    }
    DerivedWnd window;
};

// The exact one-element list also proves that the base handler does not run after the derived one.
TEST_F(MessageMapTest, DerivedEntryWinsOverTheBaseEntry) {
    EXPECT_EQ(Send(WM_TIMER, 69), 0);
    EXPECT_EQ(window.calls, std::vector<std::string>{"derived OnTimer 69"});
    EXPECT_TRUE(window.defaults.empty());
}

TEST_F(MessageMapTest, BaseEntryIsFoundThroughTheChain) {
    Send(WM_PAINT);
    EXPECT_EQ(window.calls, std::vector<std::string>{"base OnPaint"});
}

TEST_F(MessageMapTest, UnmappedMessageGetsDefaultProcessingAndItsResult) {
    EXPECT_EQ(Send(WM_KEYUP, 0x41, 0x12345), 0x5A);
    ASSERT_EQ(window.defaults.size(), 1u);
    EXPECT_EQ(window.defaults[0].message, UINT(WM_KEYUP));
    EXPECT_EQ(window.defaults[0].wParam, WPARAM(0x41));
    EXPECT_EQ(window.defaults[0].lParam, LPARAM(0x12345));
}

// The handlers return nothing, so the sender gets 0 even though default processing returned 0x5A.
// The message must still arrive there once, with both parameters unchanged.
TEST_F(MessageMapTest, BaseHandlersPassTheCurrentMessageToDefault) {
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4)},
        {WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(10, 20)},
    };
    for (const Case& c : cases) {
        // The cases share one window, so what the previous case recorded has to go before the
        // count is checked.
        window.defaults.clear();
        EXPECT_EQ(Send(c.message, c.wParam, c.lParam), 0) << c.message;
        ASSERT_EQ(window.defaults.size(), 1u) << c.message;
        EXPECT_EQ(window.defaults[0].message, c.message);
        EXPECT_EQ(window.defaults[0].wParam, c.wParam);
        EXPECT_EQ(window.defaults[0].lParam, c.lParam);
    }
}

// Each coordinate travels in 16 bits: -5 is packed as 0xFFFB and must be widened with its sign, or
// it would read as 65531. The third point holds both ends of the signed range.
TEST_F(MessageMapTest, MousePointComesFromLParamWithItsSign) {
    const struct {
        int x, y;
    } points[] = {{0, 0}, {-5, -300}, {32767, -32768}, {1919, 1079}};
    for (auto p : points) {
        Send(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(p.x, p.y));
        EXPECT_EQ(window.point.x, p.x);
        EXPECT_EQ(window.point.y, p.y);
        EXPECT_EQ(window.flags, UINT(MK_SHIFT));
    }
}

// The low word of lParam is the hit-test code, the high word the mouse message, and wParam the
// handle of the window under the cursor.
TEST_F(MessageMapTest, SetCursorSplitsHitTestAndMouseMessage) {
    HWND other = FakeHandle(0x7200);
    EXPECT_EQ(Send(WM_SETCURSOR, WPARAM(other), MAKELPARAM(HTCLIENT, WM_RBUTTONDOWN)), TRUE);
    EXPECT_EQ(window.hitTest, UINT(HTCLIENT));
    EXPECT_EQ(window.mouseMessage, UINT(WM_RBUTTONDOWN));
    ASSERT_NE(window.cursorWindow, nullptr);
    EXPECT_EQ(window.cursorWindow->m_hWnd, other);
    // A negative hit-test code (HTERROR) arrives as its low word.
    Send(WM_SETCURSOR, WPARAM(window.m_hWnd), MAKELPARAM(-2, WM_MOUSEMOVE));
    // Unlike the mouse coordinates this word is widened without a sign: -2 gives 65534.
    EXPECT_EQ(window.hitTest, 0xFFFEu);
    // A bound handle yields its own object, not a wrapper made for it.
    EXPECT_EQ(window.cursorWindow, &window);
}

// The low word of wParam holds the state, the high word the minimized flag, and lParam the other
// window.
TEST_F(MessageMapTest, ActivateSplitsStateAndMinimized) {
    HWND other = FakeHandle(0x7300);
    Send(WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), LPARAM(other));
    EXPECT_EQ(window.activateState, UINT(WA_INACTIVE));
    EXPECT_TRUE(window.minimized);
    ASSERT_NE(window.activateOther, nullptr);
    EXPECT_EQ(window.activateOther->m_hWnd, other);

    // A zero lParam names no other window and must overwrite the pointer left by the first
    // message.
    Send(WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0);
    EXPECT_EQ(window.activateState, UINT(WA_CLICKACTIVE));
    EXPECT_FALSE(window.minimized);
    EXPECT_EQ(window.activateOther, nullptr);
}

// The low word of lParam is the repeat count, 3, and the high word is handed over whole as the
// flags.
TEST_F(MessageMapTest, KeyDownSplitsRepeatAndFlags) {
    Send(WM_KEYDOWN, VK_ESCAPE, MAKELPARAM(3, 0xC001));
    EXPECT_EQ(window.key, UINT(VK_ESCAPE));
    EXPECT_EQ(window.repeat, 3u);
    EXPECT_EQ(window.keyFlags, 0xC001u);
}

// If the inner paint left its own message as the current one, the single recorded entry would be
// WM_PAINT with a wParam of 0.
TEST_F(MessageMapTest, DefaultAfterANestedMessageStillMeansTheOuterOne) {
    window.nestPaintInKeyDown = true;
    Send(WM_KEYDOWN, 'A', 1);
    EXPECT_EQ(window.calls, std::vector<std::string>{"base OnPaint"});
    ASSERT_EQ(window.defaults.size(), 1u);
    EXPECT_EQ(window.defaults[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(window.defaults[0].wParam, WPARAM('A'));
}

TEST_F(MessageMapTest, HandlerResultIsReturnedWithoutDefaultProcessing) {
    // Makes the two sources differ, so FALSE can only have come from the handler.
    window.defaultResult = TRUE;
    EXPECT_EQ(Send(WM_NCACTIVATE, FALSE), FALSE);
    EXPECT_TRUE(window.defaults.empty());
}

// The low word of wParam is the command id and the high word the notification code, which is 0 for
// a click or a menu choice.
TEST_F(MessageMapTest, CommandEntryMatchesItsIdAndOnlyClicks) {
    Send(WM_COMMAND, MAKEWPARAM(7, 0), 0);
    EXPECT_EQ(window.calls, std::vector<std::string>{"command 7"});
    EXPECT_TRUE(window.defaults.empty());

    // One message has the wrong id, the other the right id with another code. Both fall through to
    // default processing, so the call count stays at 1.
    Send(WM_COMMAND, MAKEWPARAM(8, 0), 0);
    Send(WM_COMMAND, MAKEWPARAM(7, 0x0300), 0);  // EN_CHANGE from control 7
    EXPECT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.defaults.size(), 2u);
}

// DerivedWnd has no entry for this message, so the framework's own handling runs. Default
// processing still sees it once, and PostNcDestroy comes after the unbinding, when an override can
// no longer reach the window through its handle.
TEST_F(MessageMapTest, NcDestroyUnbindsClearsTheMainWindowThenCallsPostNcDestroy) {
    CWinApp app;
    app.m_pMainWnd = &window;
    Send(WM_NCDESTROY);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(window.calls, std::vector<std::string>{"PostNcDestroy"});
    EXPECT_TRUE(window.destroyedAfterUnbind);
    ASSERT_EQ(window.defaults.size(), 1u);
    EXPECT_EQ(window.defaults[0].message, UINT(WM_NCDESTROY));
}

// Repeated lookups return the same pointer, yet the permanent lookup does not report the wrapper,
// because no object was attached to the handle.
TEST(CWndFromHandle, ForeignHandleGetsOneLastingWrapper) {
    HWND foreign = FakeHandle(0x7400);
    CWnd* wrapper = CWnd::FromHandle(foreign);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->m_hWnd, foreign);
    EXPECT_EQ(CWnd::FromHandle(foreign), wrapper);
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

// A handle belongs to one object at a time: the second Attach fails and leaves the first binding
// in place. Detach returns the handle and ends the binding.
TEST(CWndFromHandle, BoundHandleGivesItsObject) {
    CWnd object;
    HWND handle = FakeHandle(0x7500);
    ASSERT_TRUE(object.Attach(handle));
    EXPECT_EQ(CWnd::FromHandle(handle), &object);
    CWnd second;
    EXPECT_FALSE(second.Attach(handle));
    EXPECT_EQ(object.Detach(), handle);
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
}

}  // namespace

namespace {

// Handlers that run out of memory.
class OutOfMemoryWnd : public RecordingWnd {
protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { throw std::bad_alloc(); }
    afx_msg void OnPaint() { throw std::bad_alloc(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OutOfMemoryWnd, RecordingWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

// The exception must stop inside the dispatcher. WM_CREATE then answers -1, the value that refuses
// a window, while the paint simply ends with 0.
TEST(MessageMapOutOfMemory, EndsTheMessageWithoutAnExceptionAndRefusesTheCreation) {
    OutOfMemoryWnd window;
    ASSERT_TRUE(window.Attach(FakeHandle(0x7200)));
    CREATESTRUCT create{};
    // -2 is neither expected result, so a call that never assigned its result would fail the
    // checks.
    LRESULT created = -2, painted = -2;
    EXPECT_NO_THROW(created = AfxCallWndProc(&window, window.m_hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)));
    EXPECT_EQ(created, -1);
    EXPECT_NO_THROW(painted = AfxCallWndProc(&window, window.m_hWnd, WM_PAINT, 0, 0));
    EXPECT_EQ(painted, 0);
    window.Detach();
}
