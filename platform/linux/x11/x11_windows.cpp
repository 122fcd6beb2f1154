// Windows: creation (pop-up, framed, child of ours, child of a foreign X
// window), destruction, and the window's attributes.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

#include "x11_connection.h"
#include "x11_palette.h"
#include "x11_monitors.h"
#include "x11_window_state.h"
#include "../base/linux_backend.h"
#include "../layer_state.h"
#include "../wayland/wl_backend.h"

using namespace lumo;

namespace lumo {

// Keeps a record for each window the layer makes and ties it to an X window or a Wayland surface.
// CreateWindowExA fills the record, makes the X window or surface, registers the result in the
// state behind Windows() and then sends the creation messages. DestroyWindowTree undoes this in
// two passes, WM_DESTROY from the top down and WM_NCDESTROY from the bottom up. Window procedures
// run in the middle of these steps and may destroy windows, so a record must be looked up again by
// its handle after a message. Handles without a record are tried as X windows of other clients.
WindowSystem& Windows() { return Layer().windows; }

WindowRecord* FindWindowRecord(HWND window) {
    // An HWND may also carry a foreign X window id, so the tag is checked before the table is
    // searched.
    if (!window || TagOf(window) != kTagWindow) return nullptr;
    return Windows().windows.Find(window);
}

HWND TopLevelOf(HWND handle) {
    WindowRecord* window = FindWindowRecord(handle);
    // Only the Child kind climbs. A ForeignChild counts as top-level because its parent has no
    // record here, and an owner is not followed because owned windows are not of the Child kind.
    while (window && window->kind == WindowKind::Child) {
        WindowRecord* parent = FindWindowRecord(window->parent);
        if (!parent) break;
        window = parent;
    }
    return window ? window->handle : nullptr;
}

WindowRecord* FindWindowRecordByX(::Window xwindow) {
    auto found = Windows().byXWindow.find(xwindow);
    return found == Windows().byXWindow.end() ? nullptr : FindWindowRecord(found->second);
}

::Window ValidForeignWindow(HWND window) {
    X11Connection& x = X11();
    uintptr_t value = reinterpret_cast<uintptr_t>(window);
    // X resource ids have 29 bits; anything else cannot name a window.
    if (!x.display || value == 0 || value > 0x1FFFFFFF) return 0;
    XWindowAttributes attributes;
    // The id may name nothing, or its window may vanish at any moment. Xlib's default error
    // handler would end the program, so the query runs under the trap.
    XErrorTrap trap;
    Status ok = XGetWindowAttributes(x.display, ::Window(value), &attributes);
    if (trap.Failed() || !ok) return 0;
    return ::Window(value);
}

::Window XWindowOfHandle(HWND window) {
    if (WindowRecord* record = FindWindowRecord(window)) return record->xwindow;
    return ValidForeignWindow(window);
}

// The procedure may destroy the window, so nothing is read from the record once the call has
// begun. Callers holding a record pointer must look it up again afterwards.
LRESULT SendToWindow(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = window.proc;
    HWND handle = window.handle;
    return proc ? proc(handle, message, wParam, lParam) : DefWindowProcA(handle, message, wParam, lParam);
}

}  // namespace lumo

namespace {

constexpr long kOwnEvents = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | FocusChangeMask | StructureNotifyMask | EnterWindowMask;

WindowKind KindFor(DWORD style, bool parentIsOurs) {
    if (style & WS_CHILD) return parentIsOurs ? WindowKind::Child : WindowKind::ForeignChild;
    // WS_CAPTION is two bits (0x00C00000) and includes WS_BORDER (0x00800000), so it is compared
    // whole: a pop-up with just a border stays a Popup, while one with a full caption becomes
    // Framed.
    if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) return WindowKind::Popup;
    return WindowKind::Framed;
}

void SetUtf8Property(::Window window, const char* property, const std::string& text) {
    Display* display = X11().display;
    // Format 8 makes the length a count of bytes; the terminating null is not sent.
    XChangeProperty(display, window, XAtom(property), XAtom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
}

// Writes the title twice: WM_NAME for clients that read only the older property, and _NET_WM_NAME
// for those that follow the newer convention. It runs at creation and again on WM_SETTEXT.
void SetTitleProperties(const WindowRecord& window) {
    Display* display = X11().display;
    XChangeProperty(display, window.xwindow, XA_WM_NAME, XAtom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(window.text.data()), int(window.text.size()));
    SetUtf8Property(window.xwindow, "_NET_WM_NAME", window.text);
}

// The frame's buttons and functions in the Motif hints window managers read:
// as on Windows, only the boxes the style asks for. Our framed windows keep
// their size, so none can be resized or maximised by dragging.
void SetMotifHints(const WindowRecord& window) {
    enum : long { kFunctions = 1, kDecorations = 2 };
    enum : long { kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32 };
    enum : long { kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64 };
    long functions = 0;
    long decorations = kDecorBorder;
    if ((window.style & WS_CAPTION) == WS_CAPTION) {
        functions |= kFuncMove;
        decorations |= kDecorTitle;
    }
    // The minimise and maximise boxes hang on WS_SYSMENU, so without it neither is asked for, even
    // if its own style bit is set.
    if (window.style & WS_SYSMENU) {
        functions |= kFuncClose;
        decorations |= kDecorMenu;
        if (window.style & WS_MINIMIZEBOX) {
            functions |= kFuncMinimize;
            decorations |= kDecorMinimize;
        }
        if (window.style & WS_MAXIMIZEBOX) {
            functions |= kFuncMaximize;
            decorations |= kDecorMaximize;
        }
    }
    // The first element says which of the following fields are valid. A window with WS_CAPTION and
    // WS_SYSMENU but no boxes gives functions 4 + 32 = 36 and decorations 2 + 8 + 16 = 26. Xlib
    // takes format 32 data as an array of long, even where long has 64 bits, so the element type
    // must stay long.
    long hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
    XChangeProperty(X11().display, window.xwindow, XAtom("_MOTIF_WM_HINTS"), XAtom("_MOTIF_WM_HINTS"), 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(hints), 5);
}

// Names, class hint, dialog type, fixed size, frame buttons and the close
// protocol of a top-level window, so window managers and tests can find and
// manage it.
void SetTopLevelProperties(const WindowRecord& window, ::Window owner) {
    Display* display = X11().display;
    SetTitleProperties(window);
    XClassHint classHint;
    std::string resourceName = "lumo-saver";
    std::string resourceClass = window.className;
    // XClassHint wants writable char pointers, hence the local strings, which must live until
    // XSetClassHint has returned.
    classHint.res_name = resourceName.data();
    classHint.res_class = resourceClass.data();
    XSetClassHint(display, window.xwindow, &classHint);
    // Window managers leave override-redirect windows alone, so a Popup needs only its names and
    // class.
    if (window.kind != WindowKind::Framed) return;

    ::Atom deleteWindow = XAtom("WM_DELETE_WINDOW");
    XSetWMProtocols(display, window.xwindow, &deleteWindow, 1);
    if (owner) XSetTransientForHint(display, window.xwindow, owner);
    // This holds for a topmost pop-up that was made Framed, as CreateWindowExA does under the
    // XWayland fallback. It gets the normal type and the full-screen state, since the dialog type
    // would suit a small window.
    bool fullScreen = (window.style & WS_POPUP) && (window.exStyle & WS_EX_TOPMOST);
    ::Atom type = XAtom(!fullScreen && (owner || (window.style & WS_POPUP) || (window.exStyle & WS_EX_DLGMODALFRAME))
                            ? "_NET_WM_WINDOW_TYPE_DIALOG"
                            : "_NET_WM_WINDOW_TYPE_NORMAL");
    if (fullScreen) {
        ::Atom state = XAtom("_NET_WM_STATE_FULLSCREEN");
        // The state is written directly as a property because the window is not mapped yet; window
        // managers read it when the window is first mapped.
        XChangeProperty(display, window.xwindow, XAtom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&state), 1);
    }
    XChangeProperty(display, window.xwindow, XAtom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    XSizeHints* hints = XAllocSizeHints();
    if (hints) {
        hints->flags = PPosition | USPosition | PMinSize | PMaxSize;
        hints->x = window.x;
        hints->y = window.y;
        // Equal minimum and maximum sizes tell the window manager that the window cannot be
        // resized. The floor of 1 matches the size CreateXWindow gives the X window.
        hints->min_width = hints->max_width = std::max(1, window.width);
        hints->min_height = hints->max_height = std::max(1, window.height);
        XSetWMNormalHints(display, window.xwindow, hints);
        XFree(hints);
    }
    SetMotifHints(window);
}

::Window CreateXWindow(const WindowRecord& window) {
    X11Connection& x = X11();
    XSetWindowAttributes attributes{};
    unsigned long mask = CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask | CWOverrideRedirect;
    attributes.background_pixmap = None;  // no background: only WM_PAINT draws
    // The border pixel and the colormap are both given explicitly. If the visual or depth differs
    // from the parent's, the inherited defaults would make XCreateWindow fail with BadMatch.
    attributes.border_pixel = 0;
    attributes.colormap = WindowColormap();
    attributes.override_redirect = window.kind == WindowKind::Popup;
    attributes.event_mask = kOwnEvents;
    if (window.kind == WindowKind::Popup && (window.exStyle & WS_EX_TOPMOST)) attributes.event_mask |= VisibilityChangeMask;
    // Keys go to the top-level window and are routed to the focus window.
    if (window.kind == WindowKind::Child || window.kind == WindowKind::ForeignChild)
        attributes.event_mask &= ~(KeyPressMask | KeyReleaseMask | FocusChangeMask);
    // A child inside another client's window has no top-level window of ours above it to receive
    // its keys, so it selects them itself. Focus changes stay off for it.
    if (window.kind == WindowKind::ForeignChild) attributes.event_mask |= KeyPressMask | KeyReleaseMask;
    if (::Cursor cursor = XCursorOf(window.classCursor)) {
        attributes.cursor = cursor;
        mask |= CWCursor;
    }
    // X refuses a width or height of 0, so the X window is at least 1 by 1 while the record keeps
    // the real size. The parent may belong to another client and disappear meanwhile; the trap
    // turns that into a return of 0.
    XErrorTrap trap;
    ::Window created = XCreateWindow(x.display, window.parentX, window.x, window.y,
                                     unsigned(std::max(1, window.width)), unsigned(std::max(1, window.height)), 0,
                                     x.depth, InputOutput, x.visual, mask, &attributes);
    if (trap.Failed()) return 0;
    return created;
}

void WatchForeignParent(::Window parent, HWND child) {
    auto& watched = Windows().foreignParents[parent];
    // Events are selected on the foreign parent only when its first child is added; further
    // children just join the list.
    if (watched.empty()) {
        XErrorTrap trap;
        XWindowAttributes attributes;
        long existing = 0;
        // XSelectInput replaces this client's whole mask for the window, so the mask already in
        // force is read first and kept. StructureNotifyMask adds the news of the host being
        // resized or destroyed.
        if (XGetWindowAttributes(X11().display, parent, &attributes)) existing = attributes.your_event_mask;
        XSelectInput(X11().display, parent, existing | StructureNotifyMask);
        trap.Failed();
    }
    watched.push_back(child);
}

void UnwatchForeignParent(::Window parent, HWND child) {
    auto found = Windows().foreignParents.find(parent);
    if (found == Windows().foreignParents.end()) return;
    auto& watched = found->second;
    watched.erase(std::remove(watched.begin(), watched.end(), child), watched.end());
    if (watched.empty()) Windows().foreignParents.erase(found);
}

bool SendCreationMessages(HWND handle, CREATESTRUCTA& create) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return false;
    // Set before WM_NCCREATE is sent, so that a window refused at any later step still gets
    // WM_DESTROY and WM_NCDESTROY from the cleanup.
    window->ncCreated = true;
    if (!SendToWindow(*window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) return false;
    // The procedure may have destroyed its own window while handling the message. The record is
    // looked up again before each further message, and a missing one counts as a failed creation.
    if (!(window = FindWindowRecord(handle))) return false;
    // As on Windows, -1 from WM_CREATE refuses the window.
    if (SendToWindow(*window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) return false;
    if (!(window = FindWindowRecord(handle))) return false;
    SendToWindow(*window, WM_SIZE, 0, MAKELPARAM(window->width, window->height));
    if (!(window = FindWindowRecord(handle))) return false;
    SendToWindow(*window, WM_MOVE, 0, MAKELPARAM(window->x, window->y));
    return FindWindowRecord(handle) != nullptr;
}

void FinishDestroy(HWND handle, bool destroyX);

// First pass of destruction: the window gets WM_DESTROY, then its children do, while every record
// that the procedures do not remove themselves stays usable. Records go only in FinishDestroy.
void SendDestroy(HWND handle) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return;
    // Activation and timers let go of the window before its procedure hears WM_DESTROY.
    ForgetWindowInActivation(handle);
    KillWindowTimers(handle);
    if (window->ncCreated) SendToWindow(*window, WM_DESTROY, 0, 0);
    if (!(window = FindWindowRecord(handle))) return;
    // A copy is walked, because a WM_DESTROY handler may destroy children itself and so change the
    // list.
    std::vector<HWND> children = window->children;
    for (HWND child : children) {
        WindowRecord* childRecord = FindWindowRecord(child);
        if (childRecord && !childRecord->destroying) {
            // Marked before the message, so that a DestroyWindow call on this child from inside a
            // handler returns at once instead of starting a second teardown.
            childRecord->destroying = true;
            SendDestroy(child);
        }
    }
}

// As on Windows, children get WM_NCDESTROY before their parent.
void FinishDestroy(HWND handle, bool destroyX) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return;
    // The copy is essential here: each child's FinishDestroy erases that child from this window's
    // own list.
    std::vector<HWND> children = window->children;
    for (HWND child : children) FinishDestroy(child, false);
    if (!(window = FindWindowRecord(handle))) return;
    if (window->ncCreated) SendToWindow(*window, WM_NCDESTROY, 0, 0);
    if (!(window = FindWindowRecord(handle))) return;

    WindowSystem& state = Windows();
    DestroyWaylandSurface(*window);
    // The server may have destroyed the X window already, for example together with a foreign
    // host, and then there is nothing left to ask for. The trap covers the case where that happens
    // but has not been noticed yet.
    if (destroyX && !window->xDestroyed && X11().display) {
        XErrorTrap trap;
        XDestroyWindow(X11().display, window->xwindow);
        trap.Failed();
    }
    if (window->kind == WindowKind::ForeignChild) UnwatchForeignParent(window->parentX, handle);
    // An owner is stored in the same field as a parent, so an owned top-level window leaves its
    // owner's list here too.
    if (WindowRecord* parent = FindWindowRecord(window->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    }
    // From here on, a late X event for this window finds no record.
    if (window->xwindow) state.byXWindow.erase(window->xwindow);
    // Messages still queued for the window have nowhere to go.
    state.posted.erase(std::remove_if(state.posted.begin(), state.posted.end(),
                                      [&](const MSG& msg) { return msg.hwnd == handle; }),
                       state.posted.end());
    if (state.pointerWindow == handle) state.pointerWindow = nullptr;
    // Must come last: the steps above still read the record, and the pointer to it is dead after
    // this.
    state.windows.Remove(handle);
}

}  // namespace

namespace lumo {

void DestroyWindowTree(HWND handle) {
    WindowRecord* window = FindWindowRecord(handle);
    // The flag stops re-entry. A WM_DESTROY handler that destroys its own window again comes back
    // here and does nothing.
    if (!window || window->destroying) return;
    window->destroying = true;
    // Unmapping first takes the window off the screen before the handlers run, however long they
    // take.
    if (window->mapped && !window->xDestroyed) {
        XErrorTrap trap;
        XUnmapWindow(X11().display, window->xwindow);
        trap.Failed();
    }
    SendDestroy(handle);
    FinishDestroy(handle, true);
}

}  // namespace lumo

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    X11Connection& connection = X11();
    const WindowClass* windowClass = FindWindowClass(className);
    // On Wayland the layer makes only top-level windows, each a surface.
    bool wayland = OnWayland();
    if ((!connection.display && !wayland) || !windowClass) {
        SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    WindowRecord* parentRecord = FindWindowRecord(parent);
    ::Window parentX = connection.root;
    ::Window owner = 0;
    if (parent) {
        ::Window named = parentRecord ? parentRecord->xwindow : ValidForeignWindow(parent);
        // Zero means that the handle named neither a window of ours nor an existing foreign one.
        // For a child the X window found becomes the X parent; for any other window it is only the
        // owner, and the X parent stays the root.
        if (!named) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (style & WS_CHILD) parentX = named;
        else owner = named;
    } else if ((style & WS_CHILD) || (wayland && !(style & WS_POPUP))) {
        SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }

    InstallLifetimeHandlers();
    // Held keys then repeat as presses only, so a repeat is not read as a release.
    if (!wayland && !Layer().detectableRepeatAsked) {
        Layer().detectableRepeatAsked = true;
        XkbSetDetectableAutoRepeat(connection.display, True, nullptr);
    }

    auto record = std::make_unique<WindowRecord>();
    // A foreign parent has no record, and that is how KindFor tells Child from ForeignChild.
    record->kind = KindFor(style, parentRecord != nullptr);
    // On XWayland an override-redirect window never gets the focus from a
    // Wayland window: the full-screen saver asks the compositor instead.
    if (record->kind == WindowKind::Popup && (exStyle & WS_EX_TOPMOST) && XWaylandFallback())
        record->kind = WindowKind::Framed;
    record->parent = parent;
    record->parentX = parentX;
    record->className = windowClass->name;
    record->proc = windowClass->proc;
    record->classStyle = windowClass->style;
    record->classCursor = windowClass->cursor;
    // The visible bit is held back until the creation messages have succeeded and ShowWindow is
    // called. The window procedure still sees the requested style in its CREATESTRUCT.
    record->style = style & ~WS_VISIBLE;
    record->exStyle = exStyle;
    record->text = windowName ? windowName : "";
    // As in Win32, the menu argument of a child window carries its control identifier.
    record->id = (style & WS_CHILD) ? LONG_PTR(reinterpret_cast<uintptr_t>(menu)) : 0;
    record->enabled = !(style & WS_DISABLED);
    record->extra.assign(size_t(windowClass->extraBytes), 0);
    // The size must be settled before the position, which is centred from it: on a 1920 by 1080
    // screen the default 320 by 240 lands at 800, 420. A default x replaces y as well, whatever
    // the caller passed.
    if (width == CW_USEDEFAULT) width = 320, height = 240;
    if (x == CW_USEDEFAULT) {
        x = (connection.width - width) / 2;
        y = (connection.height - height) / 2;
    }
    record->x = x;
    record->y = y;
    record->width = std::max(0, width);
    record->height = std::max(0, height);
    if (wayland) {
        // Nothing has been registered yet, so on failure the record is simply freed with its
        // unique_ptr.
        if (!CreateWaylandSurface(*record)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    } else {
        record->xwindow = CreateXWindow(*record);
        if (!record->xwindow) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (record->kind == WindowKind::Popup || record->kind == WindowKind::Framed)
            SetTopLevelProperties(*record, owner);
    }

    WindowSystem& state = Windows();
    ::Window xwindow = record->xwindow;
    WindowKind kind = record->kind;
    HWND handle = state.windows.Add<HWND>(std::move(record));
    WindowRecord* window = FindWindowRecord(handle);
    // The handle exists only once the table has issued it, so the record learns it here, before
    // any message can be sent.
    window->handle = handle;
    if (xwindow) state.byXWindow[xwindow] = handle;
    // Owned top-level windows join this list as well as real children, so SendDestroy reaches them
    // when their owner is destroyed.
    if (parentRecord) parentRecord->children.push_back(handle);
    if (kind == WindowKind::ForeignChild) WatchForeignParent(parentX, handle);

    // The fields follow the Win32 order, with height before width and y before x. They hold the
    // values after CW_USEDEFAULT has been replaced.
    CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, LONG(style), windowName, className,
                         exStyle};
    // By now the window is registered everywhere, so a refusal has to go through the full teardown
    // rather than just free the record.
    if (!SendCreationMessages(handle, create)) {
        DestroyWindowTree(handle);
        return nullptr;
    }
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    // ShowWindow can run the window procedure, which may destroy the window; the caller then gets
    // null instead of a dead handle.
    return FindWindowRecord(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND handle) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A window that is already being destroyed is left to the teardown in progress, and the call
    // still reports success.
    DestroyWindowTree(handle);
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    // A window being torn down still counts as one while its record exists, provided its creation
    // messages had begun, so handlers of WM_DESTROY can go on using it.
    if (WindowRecord* window = FindWindowRecord(handle)) return !window->destroying || window->ncCreated;
    return ValidForeignWindow(handle) != 0;
}

BOOL IsWindowEnabled(HWND handle) {
    WindowRecord* window = FindWindowRecord(handle);
    return window && window->enabled;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return FALSE;
    // The result tells the earlier state, not success: nonzero if the window was disabled before.
    // When nothing changes, no WM_ENABLE is sent.
    BOOL wasDisabled = !window->enabled;
    if (bool(enable) == window->enabled) return wasDisabled;
    window->enabled = enable != FALSE;
    // The style bit and the enabled flag hold the same fact and must change together, since
    // GetWindowLongPtrA reports the style.
    if (enable) window->style &= ~DWORD(WS_DISABLED);
    else window->style |= WS_DISABLED;
    // As on Windows, a disabled window loses the keyboard focus.
    if (!enable && Windows().focus == handle) SetFocus(nullptr);
    SendToWindow(*window, WM_ENABLE, WPARAM(enable != FALSE), 0);
    return wasDisabled;
}

HWND GetParent(HWND handle) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return nullptr;
    // As on Windows: the parent of a child, else the owner.
    return window->parent;
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
        case GWLP_USERDATA: return window->userData;
        case GWLP_WNDPROC: return LONG_PTR(reinterpret_cast<uintptr_t>(window->proc));
        // Going through int32_t keeps the sign, as a 32-bit LONG would: a style with WS_POPUP
        // (0x80000000) comes back negative.
        case GWL_STYLE: return LONG_PTR(int32_t(window->style));
        case GWL_EXSTYLE: return LONG_PTR(int32_t(window->exStyle));
        case GWLP_ID: return window->id;
        default: break;
    }
    // The named indexes are negative, so the rest address the class's extra bytes. The whole value
    // must fit: with 16 extra bytes and an 8-byte LONG_PTR, index 8 is accepted and 9 is not.
    // memcpy allows offsets that are not aligned.
    if (index >= 0 && size_t(index) + sizeof(LONG_PTR) <= window->extra.size()) {
        LONG_PTR value;
        memcpy(&value, window->extra.data() + index, sizeof value);
        return value;
    }
    SetLastError(1413);  // ERROR_INVALID_INDEX
    return 0;
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // For an index that fits nothing, this call has already set the last error, so the final
    // return below only needs to give 0.
    LONG_PTR previous = GetWindowLongPtrA(handle, index);
    switch (index) {
        case GWLP_USERDATA: window->userData = value; return previous;
        case GWLP_WNDPROC: window->proc = reinterpret_cast<WNDPROC>(value); return previous;
        // The visible bit is taken from the record, not from the caller, so writing a style can
        // neither show nor hide the window.
        case GWL_STYLE: window->style = (DWORD(value) & ~WS_VISIBLE) | (window->style & WS_VISIBLE); return previous;
        case GWL_EXSTYLE: window->exStyle = DWORD(value); return previous;
        case GWLP_ID: window->id = value; return previous;
        default: break;
    }
    if (index >= 0 && size_t(index) + sizeof(LONG_PTR) <= window->extra.size()) {
        memcpy(window->extra.data() + index, &value, sizeof value);
        return previous;
    }
    return 0;
}

BOOL SetWindowTextA(HWND handle, LPCSTR text) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return FALSE;
    // Sent as a message so that a window procedure can keep or change the text itself. A null text
    // becomes an empty one.
    return SendToWindow(*window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowTextA(HWND handle, LPSTR text, int size) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window || !text || size <= 0) return 0;
    return int(SendToWindow(*window, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND handle) {
    WindowRecord* window = FindWindowRecord(handle);
    return window ? int(SendToWindow(*window, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

namespace lumo {

// DefWindowProc's text messages: the window's own text.
LRESULT DefaultTextMessage(WindowRecord& window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT:
            window.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            // Only top-level windows show a title. The flush sends it at once, even if the program
            // does not return to its message loop for a while.
            if ((window.kind == WindowKind::Framed || window.kind == WindowKind::Popup) && window.xwindow) {
                SetTitleProperties(window);
                XFlush(X11().display);
            }
            return TRUE;
        case WM_GETTEXT: {
            if (wParam == 0 || !lParam) return 0;
            char* buffer = reinterpret_cast<char*>(lParam);
            // One byte is kept for the terminator: "abc" with a size of 3 gives "ab" and returns
            // 2. A size of 0 was turned away above, so the subtraction cannot wrap.
            size_t copied = std::min(window.text.size(), size_t(wParam) - 1);
            memcpy(buffer, window.text.data(), copied);
            buffer[copied] = '\0';
            return LRESULT(copied);
        }
        case WM_GETTEXTLENGTH: return LRESULT(window.text.size());
        default: return 0;
    }
}

}  // namespace lumo

BOOL GetClientRect(HWND handle, LPRECT rect) {
    if (!rect) return FALSE;
    // Our own size comes from the record without asking the server, and may be 0 where the X
    // window is 1 pixel.
    if (WindowRecord* window = FindWindowRecord(handle)) {
        *rect = RECT{0, 0, window->width, window->height};
        return TRUE;
    }
    ::Window foreign = ValidForeignWindow(handle);
    if (!foreign) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    XWindowAttributes attributes;
    XErrorTrap trap;
    Status ok = XGetWindowAttributes(X11().display, foreign, &attributes);
    // The foreign window can vanish between the check above and this query, so both the trap and
    // the status are tested again.
    if (trap.Failed() || !ok) return FALSE;
    *rect = RECT{0, 0, attributes.width, attributes.height};
    return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    ::Window xwindow = XWindowOfHandle(handle);
    if (!rect || !xwindow) return FALSE;
    XWindowAttributes attributes;
    int rootX = 0, rootY = 0;
    ::Window child;
    XErrorTrap trap;
    Status ok = XGetWindowAttributes(X11().display, xwindow, &attributes);
    // The attributes give a position relative to the X parent, so the window's own origin is
    // translated to the root instead. A 640 by 480 window at 100, 50 on the root gives 100, 50,
    // 740, 530.
    if (ok) XTranslateCoordinates(X11().display, xwindow, X11().root, 0, 0, &rootX, &rootY, &child);
    if (trap.Failed() || !ok) return FALSE;
    *rect = RECT{rootX, rootY, rootX + attributes.width, rootY + attributes.height};
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    WindowRecord* window = FindWindowRecord(handle);
    if (!window) return FALSE;
    window->x = x;
    window->y = y;
    window->width = std::max(0, width);
    window->height = std::max(0, height);
    XMoveResizeWindow(X11().display, window->xwindow, x, y, unsigned(std::max(1, width)),
                      unsigned(std::max(1, height)));
    // Whatever was waiting to be painted outside the new size is dropped.
    window->update.ClipTo(RECT{0, 0, window->width, window->height});
    SendToWindow(*window, WM_MOVE, 0, MAKELPARAM(x, y));
    // Either message may end in the window's destruction, hence a fresh lookup before each step
    // that follows.
    if ((window = FindWindowRecord(handle))) SendToWindow(*window, WM_SIZE, 0, MAKELPARAM(width, height));
    if (repaint && (window = FindWindowRecord(handle))) InvalidateRect(handle, nullptr, TRUE);
    return TRUE;
}

int GetSystemMetrics(int index) {
    X11Connection& x = X11();
    int width = x.width, height = x.height;
    int allWidth = x.width, allHeight = x.height;
    if (OnWayland()) {
        // The primary screen is the first output; the virtual screen holds
        // them all, side by side.
        std::vector<WaylandMonitor> outputs = WaylandMonitors();
        // With outputs at 0, 0, 1920, 1080 and 1920, 0, 3200, 1024 the primary screen is 1920 by
        // 1080 and the virtual one 3200 by 1080. With no outputs, all sizes are 0.
        width = outputs.empty() ? 0 : outputs.front().rect.right;
        height = outputs.empty() ? 0 : outputs.front().rect.bottom;
        allWidth = outputs.empty() ? 0 : outputs.back().rect.right;
        allHeight = 0;
        for (const WaylandMonitor& output : outputs) allHeight = std::max(allHeight, int(output.rect.bottom));
    }
    switch (index) {
        case SM_CXSCREEN: return width;
        case SM_CYSCREEN: return height;
        // The virtual screen holds every monitor; on X that is the root window.
        case SM_XVIRTUALSCREEN: return 0;
        case SM_YVIRTUALSCREEN: return 0;
        case SM_CXVIRTUALSCREEN: return allWidth;
        case SM_CYVIRTUALSCREEN: return allHeight;
        case SM_CMONITORS: return int(lumo::Monitors().size());
        default: return 0;
    }
}
