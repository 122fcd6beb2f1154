// CSaverFullWnd: the full-screen saver's input and activation rules. Any
// key, button, movement away from the first reported mouse position or
// loss of activation asks the window to close; the close happens when the
// message loop delivers that WM_CLOSE.
#include "saver/saver_full_wnd.h"

#include "saver/full_screen_group.h"

namespace {
constexpr DWORD kFullScreenExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}  // namespace

BEGIN_MESSAGE_MAP(CSaverFullWnd, CSaverWnd)
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_WM_NCACTIVATE()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
END_MESSAGE_MAP()

CSaverFullWnd::CSaverFullWnd() : CSaverWnd(TRUE) {
    firstMouseX = -1;
    firstMouseY = -1;
}

CSaverFullWnd::~CSaverFullWnd() = default;

BOOL CSaverFullWnd::CreateFullScreen() {
    int height = ::GetSystemMetrics(SM_CYSCREEN);
    int width = ::GetSystemMetrics(SM_CXSCREEN);
    RECT screen{0, 0, width, height};
    return CreateSaverWindow(kFullScreenExStyle, kFullScreenStyle, screen, nullptr);
}

BOOL CSaverFullWnd::CreateOnMonitor(const RECT& monitor) {
    pictureFromMonitor = true;
    return CreateSaverWindow(kFullScreenExStyle, kFullScreenStyle, monitor, nullptr);
}

// The system's screen-save request (while this saver runs) and the close
// command (Alt+F4; the Alt press has already asked for the close) are
// refused; the command is compared whole.
void CSaverFullWnd::OnSysCommand(UINT command, LPARAM lParam) {
    if (command == SC_SCREENSAVE || command == SC_CLOSE) return;
    CSaverWnd::OnSysCommand(command, lParam);
}

// The end of one monitor's window is the end of the others too.
void CSaverFullWnd::OnDestroy() {
    ::PostQuitMessage(0);
    if (FullScreenGroup* others = group) {
        others->Remove(this);
        others->DestroyAll();
    }
    CSaverWnd::OnDestroy();
}

// The pointer stays hidden over the window, whatever the hit-test code.
BOOL CSaverFullWnd::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(nullptr);
    return TRUE;
}

// Deactivation of the frame gets no default processing: the window keeps
// looking active until its close arrives.
BOOL CSaverFullWnd::OnNcActivate(BOOL active) {
    if (!active) return FALSE;
    return CSaverWnd::OnNcActivate(active);
}

// The activation moving to another monitor's window of the run is kept.
void CSaverFullWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    bool toSibling = group && group->Contains(other);
    if (state == WA_INACTIVE && !toSibling) PostMessage(WM_CLOSE, 0, 0);
    CSaverWnd::OnActivate(state, other, minimized);
}

void CSaverFullWnd::OnActivateApp(BOOL active, DWORD threadId) {
    if (!active) PostMessage(WM_CLOSE, 0, 0);
    CSaverWnd::OnActivateApp(active, threadId);
}

// The first position reported is where the pointer rested when the saver
// started; only a move away from it closes the saver.
void CSaverFullWnd::OnMouseMove(UINT flags, CPoint point) {
    if (firstMouseX == -1 && firstMouseY == -1) {
        firstMouseX = point.x;
        firstMouseY = point.y;
    } else if (point.x != firstMouseX || point.y != firstMouseY) {
        PostMessage(WM_CLOSE, 0, 0);
    }
    CSaverWnd::OnMouseMove(flags, point);
}

void CSaverFullWnd::OnLButtonDown(UINT flags, CPoint point) {
    PostMessage(WM_CLOSE, 0, 0);
    CSaverWnd::OnLButtonDown(flags, point);
}

void CSaverFullWnd::OnMButtonDown(UINT flags, CPoint point) {
    PostMessage(WM_CLOSE, 0, 0);
    CSaverWnd::OnMButtonDown(flags, point);
}

void CSaverFullWnd::OnRButtonDown(UINT flags, CPoint point) {
    PostMessage(WM_CLOSE, 0, 0);
    CSaverWnd::OnRButtonDown(flags, point);
}

void CSaverFullWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    PostMessage(WM_CLOSE, 0, 0);
    CSaverWnd::OnKeyDown(key, repeat, flags);
}

void CSaverFullWnd::OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
    PostMessage(WM_CLOSE, 0, 0);
    CSaverWnd::OnSysKeyDown(key, repeat, flags);
}
