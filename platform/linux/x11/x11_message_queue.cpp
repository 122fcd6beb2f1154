// The thread's message queue: quiet ticks owed from a sleep first; posted
// messages first in, first out; then, as on Windows, WM_QUIT, WM_PAINT and
// WM_TIMER, which are made only when nothing else is queued. Between messages the thread sleeps in poll() on
// the X connection and the signal pipe, until the next timer is due.
#include <poll.h>

#include <algorithm>
#include <bitset>
#include <cerrno>
#include <utility>

#include "x11_connection.h"
#include "x11_window_state.h"
#include "../layer_state.h"
#include "../wayland/wl_backend.h"

using namespace lumo;

namespace {

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

bool Matches(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax) {
    if (filter && msg.hwnd != filter) return false;
    return InRange(msg.message, filterMin, filterMax);
}

bool TakePosted(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    auto& posted = Windows().posted;
    auto found = std::find_if(posted.begin(), posted.end(),
                              [&](const MSG& queued) { return Matches(queued, filter, filterMin, filterMax); });
    if (found == posted.end()) return false;
    *msg = *found;
    if (remove) posted.erase(found);
    return true;
}

// The signal pipe asks the program to end: its top-level windows are
// destroyed, as when the session closes them, and the loop is told to quit.
void EndOnSignalRequest() {
    if (!TakeSignalRequest()) return;
    std::vector<HWND> topLevel;
    Windows().windows.ForEach([&](void* handle, WindowRecord& window) {
        if (window.kind == WindowKind::Popup || window.kind == WindowKind::Framed ||
            window.kind == WindowKind::ForeignChild)
            topLevel.push_back(static_cast<HWND>(handle));
    });
    for (HWND window : topLevel) DestroyWindowTree(window);
    PostQuitMessage(0);
}

// Sleeps until the X or Wayland connection or the signal pipe has input,
// or the next timer is due.
void WaitForInput() {
    Display* display = X11().display;
    Windows().connectionQuiet = false;
    pollfd fds[2];
    nfds_t count = 0;
    if (display) {
        // Sends what is buffered and reads what the server has sent.
        if (XEventsQueued(display, QueuedAfterFlush) > 0) return;
        fds[count++] = pollfd{ConnectionNumber(display), POLLIN, 0};
    }
    uint64_t unwatchedUntil = UINT64_MAX;
    if (!display && WaylandConnectionFd() >= 0) {
        if (WaylandEventsWaiting()) return;
        // Right after a frame the connection brings only the buffer's
        // release: it is read with the next tick instead of waking for it.
        if (!WaylandFrameJustSent(&unwatchedUntil)) fds[count++] = pollfd{WaylandConnectionFd(), POLLIN, 0};
    }
    bool connected = count > 0;
    if (SignalPipeFd() >= 0) fds[count++] = pollfd{SignalPipeFd(), POLLIN, 0};
    uint64_t due = UINT64_MAX;
    uint64_t timerDue = 0;
    if (NextTimerDue(&timerDue)) due = timerDue;
    uint64_t saverDue = 0;
    if (NextServerSaverLook(&saverDue)) due = std::min(due, saverDue);
    uint64_t focusLossDue = 0;
    if (NextFocusLossDue(&focusLossDue)) due = std::min(due, focusLossDue);
    due = std::min(due, unwatchedUntil);
    int timeout = -1;
    if (due != UINT64_MAX) {
        uint64_t now = MonotonicMicros();
        timeout = due <= now ? 0 : int(std::min<uint64_t>((due - now + 999) / 1000, 1u << 30));
    }
    if (count == 0 && timeout < 0) return;
    int ready = poll(fds, count, timeout);
    if (ready > 0 && display && (fds[0].revents & (POLLHUP | POLLERR))) {
        // Reading from a broken connection runs the I/O error handler, which ends the program.
        XSync(display, False);
    }
    // A timer's wake-up: the flush above read what had come, and nothing has since.
    Windows().connectionQuiet = connected && ready >= 0 && fds[0].revents == 0;
}

}  // namespace

namespace lumo {

bool PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !FindWindowRecord(window)) return false;
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    Windows().posted.push_back(msg);
    return true;
}

LPARAM PostKeyMessage(HWND window, unsigned int keycode, unsigned int scanCode, UINT virtualKey, bool press,
                      bool alt) {
    constexpr LPARAM kAltContext = LPARAM(1) << 29;
    constexpr LPARAM kPreviousDown = LPARAM(1) << 30;
    constexpr LPARAM kTransitionUp = LPARAM(1) << 31;
    constexpr UINT kVirtualKeyF10 = 0x79;
    std::bitset<256>& keysDown = Layer().keysDown;
    bool wasDown = keysDown.test(keycode & 0xFF);
    keysDown.set(keycode & 0xFF, press);
    LPARAM lParam = 1 | (LPARAM(scanCode & 0xFF) << 16);
    if (alt) lParam |= kAltContext;
    if (!press) lParam |= kPreviousDown | kTransitionUp;
    else if (wasDown) lParam |= kPreviousDown;
    bool system = alt || virtualKey == kVirtualKeyF10;
    UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    return PostToQueue(window, message, WPARAM(virtualKey), lParam) ? lParam : 0;
}

}  // namespace lumo

namespace {

// Posted messages first; then, as on Windows, WM_QUIT.
bool TakePostedOrQuit(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    if (TakePosted(msg, filter, filterMin, filterMax, remove)) return true;
    WindowSystem& state = Windows();
    // As on Windows, WM_QUIT comes when no posted message is left, whatever the filter.
    if (!state.quitPending) return false;
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = WPARAM(state.quitCode);
    msg->time = GetTickCount();
    if (remove) state.quitPending = false;
    return true;
}

// Then WM_PAINT, then WM_TIMER, made only when nothing else is queued.
bool TakePaintOrTimer(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    if (InRange(WM_PAINT, filterMin, filterMax) && TakePaintMessage(filter, msg)) return true;
    return InRange(WM_TIMER, filterMin, filterMax) && TakeDueTimer(MonotonicMicros(), filter, msg, remove);
}

// A quiet tick whose time came while the thread slept: it belongs before
// everything that is handed out now, the end on a signal included.
bool TakeOwedTickFirst(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    return InRange(WM_TIMER, filterMin, filterMax) && TakeOwedTick(MonotonicMicros(), filter, msg, remove);
}

// One look at the queue. PeekMessage reads what the server has sent at
// once; GetMessage only before it would hand out a paint or a timer, which
// input must go before: when there is nothing to hand out, its wait reads
// the connection anyway. Neither reads right after a wait that found the
// connection quiet.
bool LookAtQueue(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove, bool readFirst) {
    InstallLifetimeHandlers();
    if (TakeOwedTickFirst(msg, filter, filterMin, filterMax, remove)) return true;
    EndOnSignalRequest();
    bool connectionRead = std::exchange(Windows().connectionQuiet, false);
    const bool readNow = readFirst && !connectionRead;
    ProcessPendingXEvents(readNow);
    ProcessPendingWaylandEvents(readNow);
    connectionRead = connectionRead || readNow;
    WatchServerSaver();
    SettleFocusLoss();
    if (TakePostedOrQuit(msg, filter, filterMin, filterMax, remove)) return true;
    if (!connectionRead) {
        MSG waiting;
        if (!TakePaintOrTimer(&waiting, filter, filterMin, filterMax, false)) return false;
        ProcessPendingXEvents(true);
        ProcessPendingWaylandEvents(true);
        if (TakePostedOrQuit(msg, filter, filterMin, filterMax, remove)) return true;
    }
    return TakePaintOrTimer(msg, filter, filterMin, filterMax, remove);
}

}  // namespace

BOOL PeekMessageA(LPMSG msg, HWND filter, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    return LookAtQueue(msg, filter, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0, true);
}

BOOL GetMessageA(LPMSG msg, HWND filter, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    while (!LookAtQueue(msg, filter, filterMin, filterMax, true, false)) WaitForInput();
    return msg->message != WM_QUIT;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!PostToQueue(window, message, wParam, lParam)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return SendToWindow(*window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    Windows().quitPending = true;
    Windows().quitCode = exitCode;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, UINT_PTR(msg->wParam), GetTickCount());
        return 0;
    }
    WindowRecord* window = FindWindowRecord(msg->hwnd);
    if (!window) return 0;
    return SendToWindow(*window, msg->message, msg->wParam, msg->lParam);
}

namespace lumo {

void RememberKeyCharacter(HWND window, DWORD time, LPARAM lParam, uint32_t codePoint) {
    auto& characters = Windows().keyCharacters;
    characters.push_back(KeyCharacter{window, time, lParam, codePoint});
    while (characters.size() > 64) characters.pop_front();
}

}  // namespace lumo

// As on Windows, a key press that gives a character is followed by WM_CHAR
// (WM_SYSCHAR with Alt); our wParam is the character's Unicode code point.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    auto& characters = Windows().keyCharacters;
    auto found = std::find_if(characters.begin(), characters.end(), [&](const KeyCharacter& key) {
        return key.window == msg->hwnd && key.time == msg->time && key.lParam == msg->lParam;
    });
    if (found == characters.end()) return FALSE;
    MSG character = *msg;
    character.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    character.wParam = WPARAM(found->codePoint);
    characters.erase(found);
    Windows().posted.push_front(character);
    return TRUE;
}
