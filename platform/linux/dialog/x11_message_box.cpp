// MessageBox: a small modal window centred on the screen with the warning
// icon, the text and an OK button. Its own loop keeps other windows' timers
// and paints running; their input is dropped until the box closes.
#include <X11/Xutil.h>

#include <algorithm>

#include "../x11/x11_connection.h"
#include "../x11/x11_pixel_format.h"
#include "../x11/x11_text.h"
#include "../x11/x11_window_state.h"

using namespace lumo;

namespace {

constexpr char kBoxClass[] = "LumoMessageBox";
constexpr int kMargin = 16;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
// The width at which WrapText breaks lines, in pixels; the box grows with the text up to this
// limit.
constexpr int kMaxTextWidth = 360;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
constexpr int kFontSize = 14;

// Computed once, before the window exists, and relative to the box window. Painting and the button
// hit test both read it, so the drawn button and the clickable area agree.
struct BoxLayout {
    std::vector<std::string> lines;
    int lineHeight = 0;
    int ascent = 0;
    int width = 0;
    int height = 0;
    RECT icon{};
    RECT text{};
    RECT button{};
};

// Lives on the stack of MessageBoxA. The window holds a plain pointer to it, and BoxProc ends the
// box by setting done.
struct BoxState {
    BoxLayout layout;
    bool done = false;
    bool buttonPressed = false;
};

BoxLayout LayOut(const std::string& text) {
    BoxLayout layout;
    XftFont* font = UiFont(kFontSize);
    layout.lines = WrapText(font, text, kMaxTextWidth);
    // Without a font the sizes come from kFontSize, so the box still gets a usable layout.
    layout.ascent = font ? font->ascent : kFontSize;
    layout.lineHeight = font ? font->ascent + font->descent + 2 : kFontSize + 4;
    int textWidth = 0;
    for (const std::string& line : layout.lines) textWidth = std::max(textWidth, TextWidth(font, line));
    int textHeight = int(layout.lines.size()) * layout.lineHeight;
    int contentHeight = std::max(kIconSize, textHeight);
    int textLeft = kMargin + kIconSize + kIconGap;
    layout.width = std::max({textLeft + textWidth + kMargin, kButtonWidth + 2 * kMargin, 200});
    layout.height = kMargin + contentHeight + kMargin + kButtonHeight + kMargin;
    layout.icon = RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize};
    // Text lower than the icon is centred beside it; taller text starts at the top margin, and the
    // icon stays at the top.
    int textTop = kMargin + (contentHeight - textHeight) / 2;
    layout.text = RECT{textLeft, textTop, textLeft + textWidth, textTop + textHeight};
    int buttonLeft = (layout.width - kButtonWidth) / 2;
    int buttonTop = layout.height - kMargin - kButtonHeight;
    layout.button = RECT{buttonLeft, buttonTop, buttonLeft + kButtonWidth, buttonTop + kButtonHeight};
    return layout;
}

unsigned long Pixel(BYTE red, BYTE green, BYTE blue) {
    return DevicePixel(ScreenPixelFormat(), red, green, blue);
}

// A yellow warning triangle with a black "!", drawn in code.
void DrawWarningIcon(Display* display, ::Window window, GC gc, const RECT& box) {
    int size = box.right - box.left;
    // The right and bottom edges of a RECT are exclusive, hence the - 1. The layout's icon box
    // from 16 to 48 gives the corners (32, 16), (47, 47) and (16, 47).
    XPoint triangle[3] = {{short(box.left + size / 2), short(box.top)},
                          {short(box.right - 1), short(box.bottom - 1)},
                          {short(box.left), short(box.bottom - 1)}};
    XSetForeground(display, gc, Pixel(255, 255, 0));
    XFillPolygon(display, window, gc, triangle, 3, Convex, CoordModeOrigin);
    XSetForeground(display, gc, Pixel(0, 0, 0));
    // XDrawLines does not close a path, so the first corner is repeated.
    XPoint outline[4] = {triangle[0], triangle[1], triangle[2], triangle[0]};
    XDrawLines(display, window, gc, outline, 4, CoordModeOrigin);
    int centre = box.left + size / 2;
    // With the 32 pixel icon at y 16, the bar covers y 25 to 36 and the dot y 41 to 44.
    XFillRectangle(display, window, gc, centre - 2, box.top + size * 3 / 10, 4, unsigned(size * 4 / 10));
    XFillRectangle(display, window, gc, centre - 2, box.top + size * 8 / 10, 4, 4);
}

void PaintBox(WindowRecord& window, const BoxState& state) {
    Display* display = X11().display;
    const BoxLayout& layout = state.layout;
    GC gc = XCreateGC(display, window.xwindow, 0, nullptr);
    XSetForeground(display, gc, Pixel(240, 240, 240));
    // Covers the whole window first, which is why the repaints after a click can ask for no
    // background erase.
    XFillRectangle(display, window.xwindow, gc, 0, 0, unsigned(window.width), unsigned(window.height));
    DrawWarningIcon(display, window.xwindow, gc, layout.icon);

    XftFont* font = UiFont(kFontSize);
    // Text is placed by its baseline. With two lines of height 19, ascent 13 and the text top at
    // 16, the second baseline is at 16 + 19 + 13 = 48.
    for (size_t i = 0; i < layout.lines.size(); ++i)
        DrawTextUtf8(window.xwindow, font, layout.text.left,
                     layout.text.top + int(i) * layout.lineHeight + layout.ascent, layout.lines[i], RGB(0, 0, 0));

    const RECT& button = layout.button;
    unsigned buttonWidth = unsigned(button.right - button.left), buttonHeight = unsigned(button.bottom - button.top);
    XSetForeground(display, gc, state.buttonPressed ? Pixel(200, 200, 200) : Pixel(225, 225, 225));
    XFillRectangle(display, window.xwindow, gc, button.left, button.top, buttonWidth, buttonHeight);
    XSetForeground(display, gc, Pixel(0, 120, 215));  // the default button's frame
    // XDrawRectangle draws one pixel beyond the given width and height, so both are reduced to
    // keep the frame inside the button.
    XDrawRectangle(display, window.xwindow, gc, button.left, button.top, buttonWidth - 1, buttonHeight - 1);
    int labelWidth = TextWidth(font, "OK");
    DrawTextUtf8(window.xwindow, font, button.left + (int(buttonWidth) - labelWidth) / 2,
                 button.top + (int(buttonHeight) + layout.ascent) / 2 - 2, "OK", RGB(0, 0, 0));
    XFreeGC(display, gc);
    // Sends the buffered requests to the X server now instead of at some later Xlib call.
    XFlush(display);
}

bool InButton(const BoxState& state, LPARAM lParam) {
    // The coordinates are signed: a word of 0xFFFF means -1, just outside the left or top edge,
    // and not 65535.
    POINT point{short(LOWORD(lParam)), short(HIWORD(lParam))};
    return PtInRect(&state.layout.button, point);
}

LRESULT CALLBACK BoxProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
    WindowRecord* window = FindWindowRecord(handle);
    // The state pointer is stored only after CreateWindowExA returns, so messages sent during
    // creation take this path.
    if (!state || !window) return DefWindowProcA(handle, message, wParam, lParam);
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(handle, &paint);
            PaintBox(*window, *state);
            EndPaint(handle, &paint);
            return 0;
        }
        case WM_KEYDOWN:
            // The window is not destroyed here; the loop in MessageBoxA sees done after the
            // dispatch and cleans up.
            if (wParam == VK_RETURN || wParam == VK_SPACE || wParam == VK_ESCAPE) state->done = true;
            return 0;
        case WM_LBUTTONDOWN:
            state->buttonPressed = InButton(*state, lParam);
            InvalidateRect(handle, nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP:
            // As on Windows, a button clicks when released over it.
            if (state->buttonPressed && InButton(*state, lParam)) state->done = true;
            // Cleared wherever the button is released, so pressing OK and letting go elsewhere
            // cancels the click.
            state->buttonPressed = false;
            InvalidateRect(handle, nullptr, FALSE);
            return 0;
        case WM_CLOSE:
            state->done = true;
            return 0;
        default:
            return DefWindowProcA(handle, message, wParam, lParam);
    }
}

// Both ranges include their ends. Paint, timer and close messages lie outside them and so still
// reach other windows.
bool IsInputMessage(UINT message) {
    return (message >= WM_KEYDOWN && message <= 0x0109) || (message >= WM_MOUSEMOVE && message <= 0x020E);
}

void RegisterBoxClass() {
    WNDCLASSA description{};
    if (GetClassInfoA(nullptr, kBoxClass, &description)) return;
    description.lpfnWndProc = BoxProc;
    description.lpszClassName = kBoxClass;
    description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&description);
}

}  // namespace

// The type flags are ignored: there is always one OK button. Once the box was created the result
// is IDOK, however it ended; 0 means there was no display or no window.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT) {
    X11Connection& x = X11();
    if (!x.display) return 0;
    RegisterBoxClass();
    BoxState state;
    state.layout = LayOut(text ? text : "");
    int left = (x.width - state.layout.width) / 2;
    int top = (x.height - state.layout.height) / 2;
    // An owner that no longer exists is dropped, so the message still appears.
    if (owner && !FindWindowRecord(owner)) owner = nullptr;
    HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, kBoxClass, caption ? caption : "Error",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, left, top, state.layout.width, state.layout.height,
                               owner, nullptr, nullptr, nullptr);
    if (!box) return 0;
    // Must come before ShowWindow, so that BoxProc finds the state when the first paint arrives.
    SetWindowLongPtrA(box, GWLP_USERDATA, LONG_PTR(reinterpret_cast<uintptr_t>(&state)));
    // As on Windows, the owner takes no input while its message box is up.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    // Taken before the box is shown, since showing it may change the active window.
    HWND previousActive = GetActiveWindow();
    ShowWindow(box, SW_SHOW);

    MSG msg;
    // The second test ends the loop if the box is destroyed by something other than its own
    // procedure.
    while (!state.done && IsWindow(box)) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // As on Windows, a quit request ends the box and is passed on.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (IsInputMessage(msg.message) && msg.hwnd != box) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Done before the box goes away, so the owner can take input again when activation returns. An
    // owner that was already disabled stays so.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (IsWindow(box)) DestroyWindow(box);
    // The window may have been destroyed while the loop ran, so its record is looked up first.
    if (previousActive && FindWindowRecord(previousActive)) ActivateWindow(previousActive);
    return IDOK;
}

// The sound type is ignored; 0 rings the bell at the keyboard's base volume. TRUE is returned even
// without a display.
BOOL MessageBeep(UINT) {
    if (X11().display) XBell(X11().display, 0);
    return TRUE;
}
