// The seat: the pointer and the keyboard over our surfaces, as window
// messages. As over X, a move reports WM_SETCURSOR then a coalesced
// WM_MOUSEMOVE, the wheel counts as a middle button, and keys go to the
// window whose surface has the keyboard. The pointer is hidden over every
// surface of ours. The keyboard leaving all of them deactivates the
// program, as focus leaving for another client's window does over X.
#include <linux/input-event-codes.h>
#include <unistd.h>

#include <bitset>

#include "wl_state.h"
#include "../layer_state.h"
#include "../x11/x11_window_state.h"

namespace lumo {

namespace {

// Turns seat events into window messages. The seat's capabilities create or release the pointer
// and keyboard, whose enter and leave events record in WaylandState which of our surfaces has
// each. Motion, button and key events then go through WindowOf to that surface's window and are
// dropped if there is none. Held buttons and modifiers are kept here between events, because the
// messages need them and the events do not carry them. A keyboard leave only sets a flag, which
// CheckKeyboardFocus settles after the whole batch has been dispatched.
constexpr uint32_t kAltModifier = 8;  // Mod1 in the compositor's keymaps
// The function keys' virtual keys, F1 to F12 in a row.
constexpr UINT kVirtualKeyF1 = 0x70;

// The virtual key of a key's evdev code, for the keys that have one of
// their own; others are 0, as unknown keys are over X.
UINT VirtualKeyOf(uint32_t code) {
    // Evdev codes run along the physical rows, not the alphabet, so each row has its own string.
    // KEY_E is two after KEY_Q, and index 2 of the top row is 'E'. The result follows the key's
    // position, whatever layout the user has set.
    static const char kTopRow[] = "QWERTYUIOP", kHomeRow[] = "ASDFGHJKL", kBottomRow[] = "ZXCVBNM";
    // KEY_3 is two after KEY_1 and gives '1' + 2, which is '3'. KEY_0 follows KEY_9 in evdev while
    // '0' comes before '1' as a character, so it is handled apart.
    if (code >= KEY_1 && code <= KEY_9) return UINT('1' + (code - KEY_1));
    if (code == KEY_0) return '0';
    if (code >= KEY_Q && code <= KEY_P) return UINT(kTopRow[code - KEY_Q]);
    if (code >= KEY_A && code <= KEY_L) return UINT(kHomeRow[code - KEY_A]);
    if (code >= KEY_Z && code <= KEY_M) return UINT(kBottomRow[code - KEY_Z]);
    // F5 is four after F1 and gives 0x74. F11 and F12 do not follow F10 in evdev, so they are
    // cases of the switch.
    if (code >= KEY_F1 && code <= KEY_F10) return kVirtualKeyF1 + (code - KEY_F1);
    switch (code) {
        case KEY_ESC: return VK_ESCAPE;
        case KEY_ENTER: case KEY_KPENTER: return VK_RETURN;
        case KEY_SPACE: return VK_SPACE;
        case KEY_TAB: return VK_TAB;
        case KEY_BACKSPACE: return VK_BACK;
        // Left and right modifier keys share one virtual key.
        case KEY_LEFTSHIFT: case KEY_RIGHTSHIFT: return VK_SHIFT;
        case KEY_LEFTCTRL: case KEY_RIGHTCTRL: return VK_CONTROL;
        case KEY_LEFTALT: case KEY_RIGHTALT: return VK_MENU;
        case KEY_F11: return kVirtualKeyF1 + 10;
        case KEY_F12: return kVirtualKeyF1 + 11;
        case KEY_LEFT: return VK_LEFT;
        case KEY_RIGHT: return VK_RIGHT;
        case KEY_UP: return VK_UP;
        case KEY_DOWN: return VK_DOWN;
        default: return 0;
    }
}

// Gives null for no surface, for one that has ended and for one without a window, so callers need
// only this one check before they deliver a message.
WindowRecord* WindowOf(WaylandSurface* surface) {
    return surface && !surface->ended && surface->window ? FindWindowRecord(surface->window->handle) : nullptr;
}

uint32_t keyboardModifiers = 0;
// Bit n stands for the button BTN_MOUSE + n. It holds the physical buttons only; the wheel's
// simulated clicks are not entered.
std::bitset<256> buttonsDown;

WPARAM MouseFlags() {
    WPARAM flags = 0;
    if (buttonsDown.test(BTN_LEFT - BTN_MOUSE)) flags |= MK_LBUTTON;
    if (buttonsDown.test(BTN_MIDDLE - BTN_MOUSE)) flags |= MK_MBUTTON;
    if (buttonsDown.test(BTN_RIGHT - BTN_MOUSE)) flags |= MK_RBUTTON;
    return flags;
}

// Serves both enter and motion, so a pointer that appears over a surface reports its position
// without having to move.
void ReportPosition(wl_fixed_t x, wl_fixed_t y) {
    WaylandState* state = Wayland();
    WindowRecord* window = WindowOf(state->pointerSurface);
    if (!window) return;
    int scale = state->pointerSurface->scale;
    // Positions arrive in surface units, while windows count buffer pixels. At scale 2, an x of
    // 100.5 is cut to 100 and becomes 200.
    state->pointerX = wl_fixed_to_int(x) * scale;
    state->pointerY = wl_fixed_to_int(y) * scale;
    TranslatePointerMotion(*window, state->pointerX, state->pointerY, 0);
    // The coalesced move carries the buttons held, as over X.
    auto& posted = Windows().posted;
    // TranslatePointerMotion is not given the buttons, so they are filled in afterwards, and only
    // if the newest message in the queue is a move.
    if (!posted.empty() && posted.back().message == WM_MOUSEMOVE) posted.back().wParam = MouseFlags();
}

void PointerEnter(void*, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    WaylandState* state = Wayland();
    state->pointerSurface = SurfaceOf(surface);
    // The surface may be one already dropped on our side, for which SurfaceOf finds nothing.
    if (!state->pointerSurface) return;
    // A null surface hides the cursor. The request needs the serial of this enter and has to be
    // repeated on each one, as the cursor is undefined after entering.
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    ReportPosition(x, y);
}

void PointerLeave(void*, wl_pointer*, uint32_t, wl_surface* surface) {
    WaylandState* state = Wayland();
    // Only a leave of the current surface counts; a late one for another surface must not clear
    // the newer state.
    if (state->pointerSurface && state->pointerSurface == SurfaceOf(surface)) state->pointerSurface = nullptr;
}

void PointerMotion(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) { ReportPosition(x, y); }

void PostButton(UINT message, WPARAM flags) {
    WaylandState* state = Wayland();
    WindowRecord* window = WindowOf(state->pointerSurface);
    // A disabled window gets no button messages, as it gets no keys in KeyboardKey.
    if (!window || !window->enabled) return;
    // The handle is copied because the window's procedure may run during WM_SETCURSOR; after that
    // only the handle is used, not the record.
    HWND handle = window->handle;
    Windows().pointerWindow = handle;
    bool press = message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN;
    if (press) SendToWindow(*window, WM_SETCURSOR, WPARAM(reinterpret_cast<uintptr_t>(handle)), MAKELPARAM(HTCLIENT, message));
    // Button events carry no position, so the one from the last enter or motion is used.
    PostToQueue(handle, message, flags, MAKELPARAM(state->pointerX, state->pointerY));
}

void PointerButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t buttonState) {
    bool press = buttonState == WL_POINTER_BUTTON_STATE_PRESSED;
    // The check keeps the index within the bitset, whose set() throws when out of range. The bit
    // changes before MouseFlags() is read, so a press includes its own button and a release does
    // not.
    if (button >= BTN_MOUSE && button - BTN_MOUSE < buttonsDown.size()) buttonsDown.set(button - BTN_MOUSE, press);
    UINT message;
    if (button == BTN_LEFT) message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    else if (button == BTN_RIGHT) message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    else message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    PostButton(message, MouseFlags());
}

// Each axis event makes one full click, whatever its direction or distance. The press adds
// MK_MBUTTON by hand, and the release carries just the buttons really held.
void PointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {
    PostButton(WM_MBUTTONDOWN, MouseFlags() | MK_MBUTTON);
    PostButton(WM_MBUTTONUP, MouseFlags());
}

// These four events came with version 5 of the seat, and BindSeat binds 3 at most, so they are not
// sent; the entries only complete the listener.
void PointerFrame(void*, wl_pointer*) {}
void PointerAxisSource(void*, wl_pointer*, uint32_t) {}
void PointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void PointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener kPointerListener = {PointerEnter, PointerLeave,      PointerMotion,   PointerButton,
                                              PointerAxis,  PointerFrame,      PointerAxisSource, PointerAxisStop,
                                              PointerAxisDiscrete};

// Keys are translated by position, so the keymap is not read. The descriptor belongs to the
// receiver and would leak if it were not closed.
void KeyboardKeymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); }

void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
    WaylandState* state = Wayland();
    // Keys already held on entry are ignored. keyboardLeft stays as it is, because
    // CheckKeyboardFocus looks at the surface as well.
    if (WaylandSurface* ours = SurfaceOf(surface)) state->keyboardSurface = ours;
}

void KeyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface* surface) {
    WaylandState* state = Wayland();
    if (state->keyboardSurface && state->keyboardSurface == SurfaceOf(surface)) {
        state->keyboardSurface = nullptr;
        // Focus may be moving to another surface of ours, whose enter comes after this leave.
        // Deactivating here would end the program's focus on every such move.
        state->keyboardLeft = true;
    }
}

void KeyboardKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t keyState) {
    WindowRecord* window = WindowOf(Wayland()->keyboardSurface);
    if (!window || !window->enabled) return;
    bool press = keyState == WL_KEYBOARD_KEY_STATE_PRESSED;
    UINT virtualKey = VirtualKeyOf(code);
    // The Alt key counts as Alt on its own press and release too, whatever the modifier mask says
    // at that moment.
    bool alt = (keyboardModifiers & kAltModifier) || virtualKey == VK_MENU;
    // The key's X key code, as over X, so the same key state serves both.
    PostKeyMessage(window->handle, (code + 8) & 0xFF, code, virtualKey, press, alt);
}

void KeyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                       uint32_t) {
    // Held, latched and locked modifiers all count alike; the event gives the full state, so the
    // old value is replaced and not added to.
    keyboardModifiers = depressed | latched | locked;
}

void KeyboardRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

// The entries must stand in the order of the protocol's events, as libwayland calls them by
// position.
const wl_keyboard_listener kKeyboardListener = {KeyboardKeymap, KeyboardEnter,     KeyboardLeave,
                                                KeyboardKey,    KeyboardModifiers, KeyboardRepeatInfo};

// The release requests came with version 3 of the seat.
void ReleasePointer(wl_pointer* pointer) {
    // The release request also tells the compositor to drop its side; on an older seat only the
    // local proxy can be destroyed.
    if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) wl_pointer_release(pointer);
    else wl_pointer_destroy(pointer);
}

void ReleaseKeyboard(wl_keyboard* keyboard) {
    if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) wl_keyboard_release(keyboard);
    else wl_keyboard_destroy(keyboard);
}

// The event names all current capabilities and may come again whenever a device is plugged in or
// removed. Comparing it with the existing objects creates each once and releases it when its
// capability goes.
void SeatCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
    WaylandState* state = Wayland();
    bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (hasPointer && !state->pointer) {
        state->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(state->pointer, &kPointerListener, nullptr);
    } else if (!hasPointer && state->pointer) {
        ReleasePointer(state->pointer);
        state->pointer = nullptr;
        // No leave will arrive through a released pointer, so the surface is cleared here.
        state->pointerSurface = nullptr;
    }
    if (hasKeyboard && !state->keyboard) {
        state->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(state->keyboard, &kKeyboardListener, nullptr);
    } else if (!hasKeyboard && state->keyboard) {
        ReleaseKeyboard(state->keyboard);
        state->keyboard = nullptr;
        // Losing the keyboard device while one of our surfaces had it counts as a leave, and
        // CheckKeyboardFocus then deactivates the program.
        if (state->keyboardSurface) state->keyboardLeft = true;
        state->keyboardSurface = nullptr;
    }
}

void SeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {SeatCapabilities, SeatName};

}  // namespace

void BindSeat(wl_registry* registry, uint32_t name, uint32_t version) {
    // Version 3 has the release requests; nothing later is needed.
    WaylandState* state = Wayland();
    state->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, version < 3 ? version : 3));
    // The pointer and keyboard are not requested yet; they follow in SeatCapabilities once the
    // seat has announced them.
    wl_seat_add_listener(state->seat, &kSeatListener, nullptr);
}

// Needs an existing state but not a seat, as each object is checked. The devices go before the
// seat they came from.
void ReleaseSeat() {
    WaylandState* state = Wayland();
    if (state->pointer) ReleasePointer(state->pointer);
    if (state->keyboard) ReleaseKeyboard(state->keyboard);
    if (state->seat) wl_seat_destroy(state->seat);
    // Cleared so that no later code in the teardown finds a destroyed proxy.
    state->pointer = nullptr;
    state->keyboard = nullptr;
    state->seat = nullptr;
    state->pointerSurface = state->keyboardSurface = nullptr;
}

// Called when a surface's protocol objects are dropped, also from its destructor, so that input
// never points at a dead record. It leaves keyboardLeft alone: a surface that ends on our side
// does not by itself deactivate the program.
void ForgetSurfaceInInput(WaylandSurface* surface) {
    WaylandState* state = Wayland();
    if (!state) return;
    if (state->pointerSurface == surface) state->pointerSurface = nullptr;
    if (state->keyboardSurface == surface) state->keyboardSurface = nullptr;
}

// Once the events of a read are dispatched: a keyboard that left our
// surfaces for none of them deactivates the program.
void CheckKeyboardFocus() {
    WaylandState* state = Wayland();
    if (!state->keyboardLeft) return;
    // Cleared before acting, so that one leave deactivates at most once. If an enter in the same
    // batch set keyboardSurface again, focus only moved between our surfaces and nothing happens.
    state->keyboardLeft = false;
    if (!state->keyboardSurface) DeactivateApplication();
}

}  // namespace lumo
