// Internal records of the window system over X: window classes, windows,
// the thread's message queue and timers, and the helpers the X11 files share.
// The whole state lives in one record, reached through Windows().
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "../../subset/win32_subset.h"
#include "../base/linux_handles.h"
#include "../base/linux_stop_signals.h"
#include "../gdi/linux_update_region.h"

namespace lumo {

struct WaylandSurface;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
    int extraBytes = 0;
};

// How a window sits on the screen, chosen from its style and parent.
enum class WindowKind {
    Popup,          // our top-level WS_POPUP without caption: override-redirect
    Framed,         // our top-level window managed by the window manager
    Child,          // child of one of our windows
    ForeignChild,   // child of a window of another client (the preview host)
};

struct WindowRecord {
    HWND handle = nullptr;
    ::Window xwindow = 0;
    WindowKind kind = WindowKind::Framed;
    HWND parent = nullptr;        // WS_CHILD: the parent; otherwise the owner (may be null)
    ::Window parentX = 0;         // X parent (foreign or ours); root for top-level windows
    std::string className;
    WNDPROC proc = nullptr;
    UINT classStyle = 0;
    HCURSOR classCursor = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;  // relative to the parent's client area
    bool enabled = true;
    bool mapped = false;           // MapNotify seen
    bool destroying = false;
    bool ncCreated = false;
    UpdateRegion update;
    bool erasePending = false;
    std::vector<HWND> children;    // our child windows, in creation order
    std::vector<uint8_t> extra;    // cbWndExtra bytes
    bool xDestroyed = false;       // the server already destroyed the X window
    bool followsHost = false;      // ForeignChild kept the size of its host, taking no input
    WaylandSurface* surface = nullptr;  // on Wayland: the top-level window's layer surface
};

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;     // milliseconds
    uint64_t due = 0;    // monotonic microseconds
    TIMERPROC proc = nullptr;
    // The ticks from `due` on that change nothing (SetQuietTicks): the wait
    // sleeps through them; once due they are owed and go out before anything else.
    UINT quietTicks = 0;
};

// A character a key press produces, kept for TranslateMessage.
struct KeyCharacter {
    HWND window;
    DWORD time;
    LPARAM lParam;
    uint32_t codePoint;
};

// Counters the paint path keeps, for tests and benchmarks.
struct PaintStatistics {
    uint64_t convertedPixels = 0;  // device pixels produced by StretchDIBits
    uint64_t imagePuts = 0;        // XPutImage/XShmPutImage requests
    uint64_t sharedPuts = 0;       // of which through MIT-SHM
    uint64_t completions = 0;      // MIT-SHM completion events read back
};

// What the watch on the X server's own screen saver keeps (x11_server_saver.cpp).
struct ServerSaverWatch {
    bool probed = false;
    bool available = false;
    int eventBase = 0;
    uint64_t due = 0;        // monotonic microseconds of the next look
    bool asked = false;      // the active window was asked in this idle period
    bool accepted = false;   // set by DefWindowProc while the command is sent
};

struct WindowSystem {
    std::deque<WindowClass> classes;  // a deque keeps names stable for GetClassInfo
    HandleTable<WindowRecord> windows{kTagWindow};
    std::unordered_map<::Window, HWND> byXWindow;
    // Foreign X windows we watch, with our children inside each.
    std::unordered_map<::Window, std::vector<HWND>> foreignParents;

    std::deque<MSG> posted;
    // The message loop's last sleep ended with nothing to read on the X
    // connection: the next look at the queue need not read it again.
    bool connectionQuiet = false;
    bool quitPending = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 1;
    std::deque<KeyCharacter> keyCharacters;

    HWND focus = nullptr;
    HWND active = nullptr;
    bool appActive = false;
    bool focusGiven = false;  // one of our windows had the focus from a FocusIn
    uint64_t focusLossDue = 0;  // on XWayland: when a focus that left counts as lost (0: none)
    bool keyboardGrabbed = false;
    bool pointerGrabbed = false;
    HWND grabWindow = nullptr;
    HWND pointerWindow = nullptr;  // the window the pointer was last reported over
    HCURSOR currentCursor = nullptr;
    BOOL imeEnabled = TRUE;

    PaintStatistics paintStatistics;
};

WindowSystem& Windows();

const WindowClass* FindWindowClass(LPCSTR name);

// Our record of a window handle, or null (foreign, destroyed or null handle).
WindowRecord* FindWindowRecord(HWND window);
// Our window from its X window, or null.
WindowRecord* FindWindowRecordByX(::Window xwindow);
// The top-level window of one of our windows (itself when it is not a child).
HWND TopLevelOf(HWND window);
// The X window an HWND names: ours, or a foreign X window id checked under
// the error trap. 0 when the handle names no window.
::Window XWindowOfHandle(HWND window);
// A foreign handle's X window id when it names an existing window, else 0.
::Window ValidForeignWindow(HWND window);

// Sends to a window procedure, as SendMessage does.
LRESULT SendToWindow(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam);
// Appends a message to the queue; false when the window is gone.
bool PostToQueue(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Records a key's press or release (keycode: the X key code, 0 to 255) and
// posts the key message Windows would: WM_KEYDOWN/UP, or WM_SYSKEYDOWN/UP
// with Alt held or for F10, its lParam holding one repeat, the scan code,
// the Alt context and the previous and transition states. Returns that
// lParam, or 0 when the window is gone.
LPARAM PostKeyMessage(HWND window, unsigned int keycode, unsigned int scanCode, UINT virtualKey, bool press,
                      bool alt);
// Destroys a window and its children (WM_DESTROY then WM_NCDESTROY each).
void DestroyWindowTree(HWND window);

// Monotonic clock in microseconds.
uint64_t MonotonicMicros();

// Timers: when the next wait must end (the earliest tick that is not a
// quiet one), a WM_TIMER for a quiet tick whose time has come (owed, handed
// out before any other message), and a WM_TIMER for one that is due.
bool NextTimerDue(uint64_t* due);
bool TakeOwedTick(uint64_t now, HWND filter, MSG* msg, bool remove);
bool TakeDueTimer(uint64_t now, HWND filter, MSG* msg, bool remove);
void KillWindowTimers(HWND window);

// Painting: a WM_PAINT for a window with a non-empty update region.
bool TakePaintMessage(HWND filter, MSG* msg);
// Adds a rectangle (client coordinates) to a window's update region.
void AddToUpdateRegion(WindowRecord& window, const RECT& rect, bool erase);

// X events: reads everything the server has sent and translates it.
// Translates the events Xlib has queued; with readConnection, it first reads
// what the server has sent since.
void ProcessPendingXEvents(bool readConnection = true);
void TranslateXEvent(XEvent& event);
// WM_SETCURSOR then a (coalesced) WM_MOUSEMOVE at a client position.
void TranslatePointerMotion(WindowRecord& window, int x, int y, unsigned int state);

// Activation and focus (x11_activation.cpp).
void TakeFullScreenFocus(WindowRecord& window);
void ActivateWindow(HWND window);
void DeactivateApplication();
void ForgetWindowInActivation(HWND window);

// Cursors (x11_cursor.cpp): the default arrow and the blank cursor behind
// cursor handles, each X cursor made when first shown.
enum class CursorLook { Arrow, Blank };

struct CursorRecord {
    CursorLook shape;
    ::Cursor xcursor = None;
};

struct CursorTable {
    HandleTable<CursorRecord> records{kTagCursor};
    HCURSOR arrow = nullptr;
    HCURSOR blank = nullptr;
};

// The X cursor for a cursor handle (None for the
// default arrow), and setting the cursor of the window under the pointer.
::Cursor XCursorOf(HCURSOR cursor);
void ApplyCursorToWindow(WindowRecord& window, HCURSOR cursor);

// On XWayland a focus that leaves for none may come back at once (the
// compositor moving it through its own surfaces): looked at from the queue
// when its grace is over.
void SettleFocusLoss();
bool NextFocusLossDue(uint64_t* due);

// The X server's own screen saver (x11_server_saver.cpp): looked at from the
// queue; held off while the active window refuses SC_SCREENSAVE.
void WatchServerSaver();
bool NextServerSaverLook(uint64_t* due);
void NoteScreenSaveAccepted();
bool NoteServerSaverEvent(const XEvent& event);

// The character of the last translated key, for TranslateMessage.
void RememberKeyCharacter(HWND window, DWORD time, LPARAM lParam, uint32_t codePoint);

}  // namespace lumo
