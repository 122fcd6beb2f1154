// Translation of X events into window messages: one function per event
// type, chosen from a table.
#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <array>

#include "x11_connection.h"
#include "x11_image_upload.h"
#include "x11_keymap.h"
#include "x11_window_state.h"

using namespace lumo;

namespace lumo {
void HandleFocusIn(const XFocusChangeEvent& event);
void HandleFocusOut(const XFocusChangeEvent& event);
}

namespace {

WPARAM MouseKeyFlags(unsigned int state) {
    WPARAM flags = 0;
    if (state & Button1Mask) flags |= MK_LBUTTON;
    if (state & Button2Mask) flags |= MK_MBUTTON;
    if (state & Button3Mask) flags |= MK_RBUTTON;
    if (state & ShiftMask) flags |= MK_SHIFT;
    if (state & ControlMask) flags |= MK_CONTROL;
    return flags;
}

// Keyboard messages go to the focus window when it lies inside the window
// that received the key, else to that window itself.
HWND KeyboardTarget(WindowRecord& received) {
    HWND focus = Windows().focus;
    for (WindowRecord* window = FindWindowRecord(focus); window; window = FindWindowRecord(window->parent)) {
        if (window == &received) return focus;
        if (window->kind != WindowKind::Child) break;
    }
    return received.handle;
}

// The character a key press types, as a Unicode code point, or 0.
uint32_t KeyCodePoint(XKeyEvent& event) {
    char text[8];
    KeySym keysym = NoSymbol;
    int length = XLookupString(&event, text, sizeof text, &keysym, nullptr);
    if ((keysym & 0xFF000000) == 0x01000000) return uint32_t(keysym & 0x00FFFFFF);
    // XLookupString gives Latin-1, whose bytes are the first 256 code points.
    if (length == 1) return uint8_t(text[0]);
    return 0;
}

void TranslateKey(XEvent& event) {
    XKeyEvent& key = event.xkey;
    WindowRecord* received = FindWindowRecordByX(key.window);
    if (!received) return;
    HWND target = KeyboardTarget(*received);
    WindowRecord* window = FindWindowRecord(target);
    if (!window || !window->enabled) return;

    bool press = event.type == KeyPress;
    unsigned int virtualKey = VirtualKeyFromKeysym(XLookupKeysym(&key, 0));
    if (virtualKey == 0) virtualKey = VirtualKeyFromKeysym(XLookupKeysym(&key, 1));
    bool alt = (key.state & Mod1Mask) || virtualKey == VK_MENU;
    unsigned int keycode = key.keycode & 0xFF;
    LPARAM lParam = PostKeyMessage(target, keycode, keycode > 8 ? keycode - 8 : keycode, virtualKey, press, alt);
    if (!lParam) return;
    if (press) {
        uint32_t codePoint = KeyCodePoint(key);
        if (codePoint) RememberKeyCharacter(target, Windows().posted.back().time, lParam, codePoint);
    }
}

void TranslateButton(XEvent& event) {
    XButtonEvent& button = event.xbutton;
    WindowRecord* window = FindWindowRecordByX(button.window);
    if (!window || !window->enabled) return;
    bool press = event.type == ButtonPress;
    UINT message;
    WPARAM pressedFlag = 0;
    switch (button.button) {
        case Button1: message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP; pressedFlag = MK_LBUTTON; break;
        case Button3: message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP; pressedFlag = MK_RBUTTON; break;
        // The middle button, and the wheel's turns (buttons 4 to 7), which
        // users expect to count as a press as well.
        default: message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP; pressedFlag = MK_MBUTTON; break;
    }
    WPARAM flags = MouseKeyFlags(button.state);
    flags = press ? flags | pressedFlag : flags & ~pressedFlag;
    HWND handle = window->handle;
    Windows().pointerWindow = handle;
    if (press) SendToWindow(*window, WM_SETCURSOR, WPARAM(reinterpret_cast<uintptr_t>(handle)), MAKELPARAM(HTCLIENT, message));
    PostToQueue(handle, message, flags, MAKELPARAM(button.x, button.y));
}

void TranslateMotion(XEvent& event) {
    Display* display = X11().display;
    // Only the latest position of a run of motion events matters.
    while (XCheckTypedWindowEvent(display, event.xmotion.window, MotionNotify, &event)) {
    }
    WindowRecord* window = FindWindowRecordByX(event.xmotion.window);
    if (window) TranslatePointerMotion(*window, event.xmotion.x, event.xmotion.y, event.xmotion.state);
}

void TranslateExpose(XEvent& event) {
    XExposeEvent& expose = event.xexpose;
    WindowRecord* window = FindWindowRecordByX(expose.window);
    if (!window) return;
    RECT rect{expose.x, expose.y, expose.x + expose.width, expose.y + expose.height};
    AddToUpdateRegion(*window, rect, true);
}

void TranslateFocusIn(XEvent& event) { HandleFocusIn(event.xfocus); }
void TranslateFocusOut(XEvent& event) { HandleFocusOut(event.xfocus); }

void TranslateDestroy(XEvent& event) {
    ::Window gone = event.xdestroywindow.window;
    if (WindowRecord* window = FindWindowRecordByX(gone)) {
        window->xDestroyed = true;
        DestroyWindowTree(window->handle);
        return;
    }
    // A foreign parent died: its children, ours among them, died with it.
    auto found = Windows().foreignParents.find(gone);
    if (found == Windows().foreignParents.end()) return;
    std::vector<HWND> children = found->second;
    for (HWND child : children) {
        if (WindowRecord* window = FindWindowRecord(child)) window->xDestroyed = true;
        DestroyWindowTree(child);
    }
}

void TranslateMap(XEvent& event) {
    WindowRecord* window = FindWindowRecordByX(event.xmap.window);
    if (!window) return;
    window->mapped = true;
    // A managed window can take the focus only once it is viewable.
    if (window->kind == WindowKind::Framed && Windows().active == window->handle)
        XSetInputFocus(X11().display, window->xwindow, RevertToParent, CurrentTime);
}

void TranslateUnmap(XEvent& event) {
    if (WindowRecord* window = FindWindowRecordByX(event.xunmap.window)) window->mapped = false;
}

// A host whose children follow its size got a new size: so do they.
void ResizeHostedChildren(const XConfigureEvent& configure) {
    auto found = Windows().foreignParents.find(configure.window);
    if (found == Windows().foreignParents.end()) return;
    std::vector<HWND> children = found->second;
    for (HWND child : children) {
        WindowRecord* window = FindWindowRecord(child);
        if (!window || !window->followsHost) continue;
        if (window->width != configure.width || window->height != configure.height)
            MoveWindow(child, 0, 0, configure.width, configure.height, TRUE);
    }
}

void TranslateConfigure(XEvent& event) {
    XConfigureEvent& configure = event.xconfigure;
    WindowRecord* window = FindWindowRecordByX(configure.window);
    if (!window) {
        ResizeHostedChildren(configure);
        return;
    }
    if (configure.width == window->width && configure.height == window->height) return;
    window->width = configure.width;
    window->height = configure.height;
    window->update.ClipTo(RECT{0, 0, window->width, window->height});
    SendToWindow(*window, WM_SIZE, 0, MAKELPARAM(window->width, window->height));
}

void TranslateVisibility(XEvent& event) {
    WindowRecord* window = FindWindowRecordByX(event.xvisibility.window);
    // A top-most window that something covered goes back on top.
    if (window && (window->exStyle & WS_EX_TOPMOST) && event.xvisibility.state != VisibilityUnobscured)
        XRaiseWindow(X11().display, window->xwindow);
}

void TranslateClientMessage(XEvent& event) {
    XClientMessageEvent& client = event.xclient;
    WindowRecord* window = FindWindowRecordByX(client.window);
    if (!window || client.format != 32) return;
    if (client.message_type == XAtom("WM_PROTOCOLS") && ::Atom(client.data.l[0]) == XAtom("WM_DELETE_WINDOW")) {
        // As on Windows, the frame's close button sends SC_CLOSE.
        PostToQueue(window->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    // _LUMO_SYSCOMMAND delivers a system command (SC_SCREENSAVE, say) the
    // way the system would, so tests outside the program can send one.
    if (client.message_type == XAtom("_LUMO_SYSCOMMAND")) {
        WPARAM command = WPARAM(client.data.l[0]) & 0xFFFF;
        if (command >= 0xF000) PostToQueue(window->handle, WM_SYSCOMMAND, command, 0);
    }
}

void TranslateMapping(XEvent& event) {
    if (event.xmapping.request != MappingPointer) XRefreshKeyboardMapping(&event.xmapping);
}

using Translator = void (*)(XEvent&);

const std::array<Translator, LASTEvent>& Translators() {
    static const std::array<Translator, LASTEvent> table = [] {
        std::array<Translator, LASTEvent> t{};
        t[KeyPress] = TranslateKey;
        t[KeyRelease] = TranslateKey;
        t[ButtonPress] = TranslateButton;
        t[ButtonRelease] = TranslateButton;
        t[MotionNotify] = TranslateMotion;
        t[Expose] = TranslateExpose;
        t[FocusIn] = TranslateFocusIn;
        t[FocusOut] = TranslateFocusOut;
        t[DestroyNotify] = TranslateDestroy;
        t[MapNotify] = TranslateMap;
        t[UnmapNotify] = TranslateUnmap;
        t[ConfigureNotify] = TranslateConfigure;
        t[VisibilityNotify] = TranslateVisibility;
        t[ClientMessage] = TranslateClientMessage;
        t[MappingNotify] = TranslateMapping;
        return t;
    }();
    return table;
}

}  // namespace

namespace lumo {

// As on Windows: WM_SETCURSOR goes to the window procedure first, then
// WM_MOUSEMOVE is queued; queued moves of one window collapse into one.
void TranslatePointerMotion(WindowRecord& window, int x, int y, unsigned int state) {
    HWND handle = window.handle;
    WindowSystem& system = Windows();
    system.pointerWindow = handle;
    SendToWindow(window, WM_SETCURSOR, WPARAM(reinterpret_cast<uintptr_t>(handle)), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    if (!FindWindowRecord(handle)) return;
    LPARAM position = MAKELPARAM(x, y);
    if (!system.posted.empty() && system.posted.back().hwnd == handle && system.posted.back().message == WM_MOUSEMOVE) {
        system.posted.back().lParam = position;
        system.posted.back().wParam = MouseKeyFlags(state);
        return;
    }
    PostToQueue(handle, WM_MOUSEMOVE, MouseKeyFlags(state), position);
}

void TranslateXEvent(XEvent& event) {
    if (NoteSharedPutCompletion(event)) return;
    if (NoteServerSaverEvent(event)) return;
    if (event.type < 0 || event.type >= LASTEvent) return;
    if (Translator translate = Translators()[size_t(event.type)]) translate(event);
}

void ProcessPendingXEvents(bool readConnection) {
    Display* display = X11().display;
    if (!display) return;
    while (readConnection ? XPending(display) : XQLength(display)) {
        XEvent event;
        XNextEvent(display, &event);
        TranslateXEvent(event);
    }
}

}  // namespace lumo
