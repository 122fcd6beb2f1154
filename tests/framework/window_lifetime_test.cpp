// CWnd and CWinApp over real windows: creation messages reach the object,
// destruction unbinds it and ends the loop for the main window, window
// classes are registered once per argument set, and the message loop and
// the program's entry return the right codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/afx.h"
#include "support/layer_environment.h"

namespace {

::testing::Environment* const xvfb =
    lumo_test::AddXvfbWithFreshLayerPerCase(640, 480, 24);

// Records each message before the base class handles it and, from inside OnCreate, notes what the
// framework had set up by then. Set refuseCreate before CreateHidden; the other fields are results
// to read afterwards.
class ProbeWnd : public CWnd {
public:
    std::vector<UINT> messages;
    bool boundDuringCreate = false;
    LPVOID createParam = nullptr;
    int createWidth = 0;
    int refuseCreate = 0;
    int postNcDestroyCalls = 0;

    BOOL CreateHidden(LPVOID param = nullptr) {
        // The style lacks WS_VISIBLE, so the window is never shown by its creation. The width of
        // 40 is the value OnCreate must find in the create structure.
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, param);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT createStruct) {
        // The binding has to be judged here, in the handler: once CreateEx has returned, nothing
        // would tell whether the object was bound before or after WM_CREATE.
        boundDuringCreate = m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == this;
        createParam = createStruct->lpCreateParams;
        createWidth = createStruct->cx;
        // An answer of -1 to WM_CREATE makes the creation fail. The fields above are filled first,
        // so a refused creation can still be examined.
        if (refuseCreate) return -1;
        return CWnd::OnCreate(createStruct);
    }
    // Only counts and does not delete the object, because the probes live on the stack.
    void PostNcDestroy() override { ++postNcDestroyCalls; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbeWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

size_t IndexOf(const std::vector<UINT>& messages, UINT message) {
    for (size_t i = 0; i < messages.size(); ++i)
        if (messages[i] == message) return i;
    // A message that never came gives the list's size, so callers test for presence with "less
    // than size".
    return messages.size();
}

// Every WM_QUIT waiting in the queue, by exit code; the queue is left empty.
std::vector<WPARAM> TakeQuits() {
    std::vector<WPARAM> quits;
    MSG message;
    // With no window filter this takes the thread's other messages too and drops them
    // undispatched.
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message == WM_QUIT) quits.push_back(message.wParam);
    return quits;
}

class WindowLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        // A quit left over from an earlier case would end this case's loop early or be counted as
        // its own.
        TakeQuits();
    }
};

TEST_F(WindowLifetime, CreationMessagesReachTheBoundObject) {
    ProbeWnd window;
    int param = 0;
    ASSERT_TRUE(window.CreateHidden(&param));
    ASSERT_NE(window.m_hWnd, nullptr);
    size_t ncCreate = IndexOf(window.messages, WM_NCCREATE);
    size_t create = IndexOf(window.messages, WM_CREATE);
    // Both must be present before their order means anything: a missing WM_CREATE has the list's
    // size as its index and would pass the comparison below.
    ASSERT_LT(ncCreate, window.messages.size());
    ASSERT_LT(create, window.messages.size());
    EXPECT_LT(ncCreate, create);
    EXPECT_TRUE(window.boundDuringCreate);
    EXPECT_EQ(window.createParam, &param);
    EXPECT_EQ(window.createWidth, 40);
    EXPECT_EQ(CWnd::FromHandle(window.m_hWnd), &window);
    window.DestroyWindow();
}

TEST_F(WindowLifetime, RefusedCreationLeavesTheObjectUnbound) {
    ProbeWnd window;
    window.refuseCreate = 1;
    EXPECT_FALSE(window.CreateHidden());
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_TRUE(window.boundDuringCreate);
}

TEST_F(WindowLifetime, DestroyingTheMainWindowPostsQuitAndClearsIt) {
    CWinApp app;
    ProbeWnd window;
    ASSERT_TRUE(window.CreateHidden());
    // Kept because DestroyWindow clears m_hWnd, and the old handle is needed to look up the
    // binding afterwards.
    HWND handle = window.m_hWnd;
    app.m_pMainWnd = &window;
    EXPECT_TRUE(window.DestroyWindow());
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(window.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
    EXPECT_EQ(window.postNcDestroyCalls, 1);
    // Exactly one quit with code 0: the braces hold one element, not a length.
    EXPECT_EQ(TakeQuits(), std::vector<WPARAM>{0});
}

TEST_F(WindowLifetime, DestroyingAnotherWindowDoesNotEndTheLoop) {
    CWinApp app;
    ProbeWnd mainWindow, other;
    ASSERT_TRUE(mainWindow.CreateHidden());
    ASSERT_TRUE(other.CreateHidden());
    app.m_pMainWnd = &mainWindow;
    other.DestroyWindow();
    EXPECT_EQ(other.postNcDestroyCalls, 1);
    EXPECT_EQ(app.m_pMainWnd, &mainWindow);
    EXPECT_TRUE(TakeQuits().empty());
    // Cleared first, so that destroying this window no longer counts as the end of the main window
    // and leaves no quit behind.
    app.m_pMainWnd = nullptr;
    mainWindow.DestroyWindow();
}

TEST_F(WindowLifetime, ClassNamesAreOnePerArgumentSet) {
    LPCSTR plain = AfxRegisterWndClass(0);
    LPCSTR redraw = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(redraw, nullptr);
    // Compares addresses, not text: the same arguments must give back the same stored name.
    EXPECT_EQ(AfxRegisterWndClass(0), plain);
    EXPECT_STRNE(plain, redraw);
    WNDCLASS windowClass{};
    ASSERT_TRUE(::GetClassInfo(AfxGetInstanceHandle(), redraw, &windowClass));
    EXPECT_EQ(windowClass.lpfnWndProc, &AfxWndProc);
    EXPECT_EQ(windowClass.style, UINT(CS_HREDRAW | CS_VREDRAW));
}

class LoopApp : public CWinApp {
public:
    BOOL initResult = TRUE;
    // Negative means that no quit is posted, since 0 is itself a valid exit code.
    int quitCodeFromInit = -1;
    ProbeWnd* windowToShow = nullptr;
    BOOL InitInstance() override {
        if (windowToShow) m_pMainWnd = windowToShow;
        // Posted before the loop starts, so the loop finds it waiting instead of blocking for a
        // message.
        if (quitCodeFromInit >= 0) ::PostQuitMessage(quitCodeFromInit);
        return initResult;
    }
};

TEST_F(WindowLifetime, RunDispatchesPostedMessagesThenReturnsTheQuitCode) {
    LoopApp app;
    ProbeWnd window;
    ASSERT_TRUE(window.CreateHidden());
    // Forgets the creation messages, so only what Run dispatches is left to find.
    window.messages.clear();
    window.PostMessage(WM_USER + 5);
    ::PostQuitMessage(3);
    EXPECT_EQ(app.Run(), 3);
    EXPECT_LT(IndexOf(window.messages, WM_USER + 5), window.messages.size());
    window.DestroyWindow();
}

TEST_F(WindowLifetime, EntryRunsTheLoopWhenStartUpSucceeds) {
    // AfxWinMain is handed no application object, so constructing one must be enough for it to be
    // found.
    LoopApp app;
    app.quitCodeFromInit = 5;
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 5);
    EXPECT_STREQ(app.m_pszAppName, "framework_window_test");
}

TEST_F(WindowLifetime, EntryEndsAtOnceWhenStartUpDeclines) {
    LoopApp app;
    ProbeWnd window;
    ASSERT_TRUE(window.CreateHidden());
    // The hook posts no quit here, so a loop entered by mistake would wait without end instead of
    // returning 0.
    app.initResult = FALSE;
    app.windowToShow = &window;
    EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL), 0);
    EXPECT_EQ(window.m_hWnd, nullptr);  // the main window left by the hook is destroyed
    EXPECT_EQ(window.postNcDestroyCalls, 1);
}

}  // namespace
