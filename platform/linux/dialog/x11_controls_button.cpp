// The push button: a face with its label, the default button's heavier
// frame, the focus mark, and a click when released over it (mouse) or when
// Space comes up (keyboard).
#include <unordered_map>

#include "x11_controls_paint.h"
#include "x11_dialog_state.h"
#include "../layer_state.h"

using namespace lumo;

namespace {

// Turns window messages into the behaviour of a push button. ButtonProc finds the button's record
// in a map held by the layer state, notes there whether the mouse or Space is holding it, and asks
// for a repaint; Paint later draws from that record and the window style. A press only marks the
// record, and the matching release sends the parent its WM_COMMAND. The record comes into being
// with the first message and goes with WM_NCDESTROY.
std::unordered_map<HWND, ButtonState>& Buttons() { return Layer().dialogs.buttons; }

bool IsDefault(HWND button) {
    return (GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// The casts to short keep positions left of or above the button negative: a low word of 0xFFFB is
// x = -5, outside. PtInRect leaves out the right and bottom edges.
bool Contains(HWND button, LPARAM lParam) {
    RECT client;
    GetClientRect(button, &client);
    POINT point{short(LOWORD(lParam)), short(HIWORD(lParam))};
    return PtInRect(&client, point);
}

// The parent's handler runs before this returns and may destroy the button, and its record with
// it; so callers settle the state first and leave it alone afterwards.
void Click(HWND button) {
    HWND parent = GetParent(button);
    int id = GetDlgCtrlID(button);
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(reinterpret_cast<uintptr_t>(button)));
}

void SetPushedIn(HWND button, ButtonState& state, bool pushedIn) {
    if (state.pushedIn == pushedIn) return;
    state.pushedIn = pushedIn;
    InvalidateRect(button, nullptr, FALSE);
}

void Paint(HWND button, const ButtonState& state) {
    PAINTSTRUCT paint;
    BeginPaint(button, &paint);
    {
        ControlCanvas canvas(button);
        RECT whole{0, 0, canvas.Width(), canvas.Height()};
        bool enabled = IsWindowEnabled(button);
        bool focused = GetFocus() == button;
        canvas.Fill(whole, state.pushedIn ? kPressedFaceColor : RGB(225, 225, 225));
        if (IsDefault(button) && enabled) {
            canvas.Frame(whole, kDefaultFrameColor);
            RECT inner{1, 1, whole.right - 1, whole.bottom - 1};
            canvas.Frame(inner, kDefaultFrameColor);
        } else {
            canvas.Frame(whole, kButtonBorderColor);
        }
        char label[256];
        GetWindowTextA(button, label, sizeof label);
        XftFont* font = ControlFont(button);
        if (font) {
            int width = TextAdvance(font, label);
            int shift = state.pushedIn ? 1 : 0;
            // A label 30 wide in a button 75 wide starts at x = 22, or 23 while pushed in. A label
            // wider than the button gets a negative x and loses both ends to the clip.
            int x = (whole.right - width) / 2 + shift;
            int y = (whole.bottom - (font->ascent + font->descent)) / 2 + font->ascent + shift;
            RECT clip{2, 2, whole.right - 2, whole.bottom - 2};
            canvas.Text(font, x, y, label, enabled ? kTextColor : kGrayTextColor, clip);
        }
        if (focused) canvas.FocusFrame(RECT{3, 3, whole.right - 3, whole.bottom - 3});
    }
    EndPaint(button, &paint);
}

}  // namespace

namespace lumo {

LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    ButtonState& state = Buttons()[button];
    switch (message) {
        case WM_PAINT:
            Paint(button, state);
            return 0;
        // Paint fills the whole face, so erasing first would only add flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE:
            return DLGC_BUTTON | (IsDefault(button) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case BM_SETSTYLE: {
            DWORD style = DWORD(GetWindowLongPtrA(button, GWL_STYLE));
            // Only the low 16 bits, the button's own styles, are replaced: 0x50010001 with wParam
            // 0 becomes 0x50010000, still visible and a tab stop.
            style = (style & ~0xFFFFu) | (DWORD(wParam) & 0xFFFF);
            SetWindowLongPtrA(button, GWL_STYLE, LONG_PTR(int32_t(style)));
            if (lParam) InvalidateRect(button, nullptr, FALSE);
            return 0;
        }
        case WM_SETFOCUS:
            UpdateDefaultButtonLook(GetParent(button));
            InvalidateRect(button, nullptr, FALSE);
            return 0;
        case WM_KILLFOCUS:
            // Drops a press under way, so that a release arriving later does not click.
            state.mouseDown = state.spaceDown = false;
            SetPushedIn(button, state, false);
            InvalidateRect(button, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
            // As on Windows, a button takes the focus when it is pressed.
            SetFocus(button);
            state.mouseDown = true;
            SetPushedIn(button, state, true);
            return 0;
        case WM_MOUSEMOVE:
            if (state.mouseDown) SetPushedIn(button, state, Contains(button, lParam));
            return 0;
        case WM_LBUTTONUP: {
            bool clicked = state.mouseDown && Contains(button, lParam);
            state.mouseDown = false;
            SetPushedIn(button, state, false);
            if (clicked) Click(button);
            return 0;
        }
        case WM_KEYDOWN:
            // Bit 30 is set when the key was already down, so auto-repeat is passed over.
            if (wParam == VK_SPACE && !(lParam & (LPARAM(1) << 30))) {
                state.spaceDown = true;
                SetPushedIn(button, state, true);
            }
            return 0;
        case WM_KEYUP:
            // A Space pressed while another control had the focus does not click here.
            if (wParam == VK_SPACE && state.spaceDown) {
                state.spaceDown = false;
                SetPushedIn(button, state, false);
                Click(button);
            }
            return 0;
        default:
            return DefControlProc(button, message, wParam, lParam, [](HWND gone) { Buttons().erase(gone); });
    }
}

}  // namespace lumo
