// Cursors: the default arrow and the blank cursor, behind cursor handles.
// SetCursor(NULL) hides the pointer over the window it is in, as the
// program's own blank cursor does.
#include <X11/cursorfont.h>

#include "x11_connection.h"
#include "x11_window_state.h"
#include "../layer_state.h"

using namespace lumo;

namespace {

CursorTable& Cursors() { return Layer().cursors; }

HCURSOR SharedCursor(CursorLook shape) {
    CursorTable& table = Cursors();
    HCURSOR& shared = shape == CursorLook::Arrow ? table.arrow : table.blank;
    if (!shared) {
        auto record = std::make_unique<CursorRecord>();
        record->shape = shape;
        shared = table.records.Add<HCURSOR>(std::move(record));
    }
    return shared;
}

// An invisible cursor: a 1x1 pixmap whose mask shows nothing.
::Cursor MakeBlankCursor(Display* display) {
    char empty = 0;
    Pixmap bitmap = XCreateBitmapFromData(display, X11().root, &empty, 1, 1);
    XColor black{};
    ::Cursor cursor = XCreatePixmapCursor(display, bitmap, bitmap, &black, &black, 0, 0);
    XFreePixmap(display, bitmap);
    return cursor;
}

HWND CursorWindow() {
    WindowSystem& state = Windows();
    if (FindWindowRecord(state.pointerWindow)) return state.pointerWindow;
    return state.active;
}

}  // namespace

namespace lumo {

::Cursor XCursorOf(HCURSOR handle) {
    Display* display = X11().display;
    CursorRecord* record = Cursors().records.Find(handle);
    if (!display || !record) return None;
    if (record->xcursor == None)
        record->xcursor = record->shape == CursorLook::Blank ? MakeBlankCursor(display)
                                                              : XCreateFontCursor(display, XC_left_ptr);
    return record->xcursor;
}

void ApplyCursorToWindow(WindowRecord& window, HCURSOR cursor) {
    Display* display = X11().display;
    // On Wayland the pointer is hidden over our surfaces whenever it enters one.
    if (!display || !window.xwindow) return;
    ::Cursor shown = XCursorOf(cursor ? cursor : SharedCursor(CursorLook::Blank));
    XErrorTrap trap;
    XDefineCursor(display, window.xwindow, shown);
    trap.Failed();
}

}  // namespace lumo

HCURSOR SetCursor(HCURSOR cursor) {
    WindowSystem& state = Windows();
    HCURSOR previous = state.currentCursor;
    state.currentCursor = cursor;
    if (WindowRecord* window = FindWindowRecord(CursorWindow())) ApplyCursorToWindow(*window, cursor);
    return previous;
}

// As on Windows, the program's own cursor resources are loaded by id; the
// only one the program has is blank. A null instance names a system cursor.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!instance) return SharedCursor(CursorLook::Arrow);
    if (IS_INTRESOURCE(name)) return SharedCursor(CursorLook::Blank);
    return nullptr;
}

HICON LoadIconA(HINSTANCE, LPCSTR) {
    // Icons are never drawn by this layer; a stable handle stands for any.
    return reinterpret_cast<HICON>(SharedCursor(CursorLook::Arrow));
}
