// The single-line edit control: typing in UTF-8, a caret that blinks, a
// selection by keyboard (Shift with the arrows, Home and End) and mouse,
// and horizontal scrolling that keeps the caret in view.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "linux_edit_text.h"
#include "x11_controls_paint.h"
#include "x11_dialog_state.h"
#include "../layer_state.h"

using namespace lumo;

namespace {

// Keeps a line of text per edit window and turns keys, characters, mouse and text messages into
// changes of it. EditProc finds the window's EditState in a map held by the layer state, lets its
// EditText change text, anchor or caret, and then mostly goes through Changed, which scrolls,
// restarts the blink, asks for a repaint and, for a change of text, tells the parent. Paint only
// reads the state. Text offsets are UTF-8 bytes, while scroll and widths are pixels, with
// PrefixWidth and OffsetAt converting between them.
constexpr UINT_PTR kCaretTimer = 1;
// As on Windows, the caret blinks every half second or so.
constexpr UINT kCaretBlinkMs = 530;
constexpr int kTextMargin = 2;

std::unordered_map<HWND, EditState>& Edits() { return Layer().dialogs.edits; }

// A bordered control of 100 by 20 gives left 3, top 1, right 97, bottom 19.
RECT TextArea(HWND edit) {
    RECT client;
    GetClientRect(edit, &client);
    int border = (GetWindowLongPtrA(edit, GWL_STYLE) & WS_BORDER) ? 1 : 0;
    return RECT{client.left + border + kTextMargin, client.top + border, client.right - border - kTextMargin,
                client.bottom - border};
}

// The offset must be a character boundary, or the measured prefix would end in part of a
// character.
int PrefixWidth(HWND edit, const EditState& state, size_t offset) {
    return TextAdvance(ControlFont(edit), state.text.Text().substr(0, offset));
}

// The character boundary nearest to a client x position.
size_t OffsetAt(HWND edit, const EditState& state, int x) {
    // From client to text coordinates: x = 53 with the area at 3 and a scroll of 40 is pixel 90 of
    // the text.
    int target = x - TextArea(edit).left + state.scroll;
    size_t best = 0;
    int bestDistance = std::abs(target);
    for (size_t at = state.text.NextBoundary(0); at > 0 && at <= state.text.Text().size();
         at = state.text.NextBoundary(at)) {
        int distance = std::abs(PrefixWidth(edit, state, at) - target);
        if (distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
        // The end of the text is a candidate too, but the last one; stopping here means the loop
        // does not rely on what NextBoundary gives there.
        if (at == state.text.Text().size()) break;
    }
    return best;
}

// As with ES_AUTOHSCROLL on Windows: the text scrolls to keep the caret
// inside the control, and never leaves empty room on the right while text
// is hidden on the left.
void KeepCaretInView(HWND edit, EditState& state) {
    RECT area = TextArea(edit);
    // At least 1, for a control narrower than its border and margins.
    int visible = std::max(1, int(area.right - area.left));
    int caretX = PrefixWidth(edit, state, state.text.Caret());
    int textWidth = PrefixWidth(edit, state, state.text.Text().size());
    // With 94 pixels visible and the caret at 200, scroll becomes 107, which puts the caret on the
    // last visible pixel, 93.
    if (caretX - state.scroll > visible - 1) state.scroll = caretX - visible + 1;
    // Moving left past the edge brings in a quarter of the width as context: a caret at 50 gives
    // 50 - 23 = 27, not 50.
    if (caretX < state.scroll) state.scroll = std::max(0, caretX - visible / 4);
    // Runs last and only lowers a scroll that is too large, so the caret stays in view: if the
    // text shrinks to 120 pixels, a scroll of 107 drops to 27.
    if (textWidth - state.scroll < visible - 1) state.scroll = std::max(0, textWidth - visible + 1);
}

// The caret shows at once after an action, and setting a timer with the same id starts its
// interval afresh, so it does not blink out while one types.
void RestartCaretBlink(HWND edit, EditState& state) {
    state.caretShown = true;
    if (state.focused) SetTimer(edit, kCaretTimer, kCaretBlinkMs, nullptr);
}

// EN_CHANGE goes out last, so the parent's handler finds the new state in place. That handler may
// also destroy the control, so callers do not touch the state after this call.
void Changed(HWND edit, EditState& state, bool textChanged) {
    KeepCaretInView(edit, state);
    RestartCaretBlink(edit, state);
    InvalidateRect(edit, nullptr, FALSE);
    if (!textChanged) return;
    SendMessageA(GetParent(edit), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(edit), EN_CHANGE),
                 LPARAM(reinterpret_cast<uintptr_t>(edit)));
}

void Paint(HWND edit, const EditState& state) {
    PAINTSTRUCT paint;
    BeginPaint(edit, &paint);
    {
        ControlCanvas canvas(edit);
        RECT whole{0, 0, canvas.Width(), canvas.Height()};
        bool enabled = IsWindowEnabled(edit);
        canvas.Fill(whole, enabled ? kWindowColor : kFaceColor);
        if (GetWindowLongPtrA(edit, GWL_STYLE) & WS_BORDER) canvas.Frame(whole, kEditBorderColor);
        XftFont* font = ControlFont(edit);
        if (font) {
            RECT area = TextArea(edit);
            int lineHeight = font->ascent + font->descent;
            int top = area.top + (int(area.bottom - area.top) - lineHeight) / 2;
            int baseline = top + font->ascent;
            // Lies left of the control once the text is scrolled; the clip rectangles cut off what
            // is hidden.
            int origin = area.left - state.scroll;
            const std::string& text = state.text.Text();
            COLORREF color = enabled ? kTextColor : kGrayTextColor;
            // As on Windows, the selection shows only while the control has the focus.
            if (state.focused && state.text.HasSelection()) {
                int left = std::max(int(area.left), origin + PrefixWidth(edit, state, state.text.SelectionStart()));
                int right = std::min(int(area.right), origin + PrefixWidth(edit, state, state.text.SelectionEnd()));
                RECT before{area.left, area.top, left, area.bottom};
                RECT selected{left, top, right, top + lineHeight};
                RECT after{right, area.top, area.right, area.bottom};
                canvas.Fill(selected, kHighlightColor);
                // The whole text is drawn three times from the same origin, each time with another
                // clip. Glyphs thus keep their places when the selection changes, and one that
                // crosses its edge changes colour exactly there.
                canvas.Text(font, origin, baseline, text, color, before);
                canvas.Text(font, origin, baseline, text, kHighlightTextColor, selected);
                canvas.Text(font, origin, baseline, text, color, after);
            } else {
                canvas.Text(font, origin, baseline, text, color, area);
            }
            if (state.focused && state.caretShown) {
                int x = origin + PrefixWidth(edit, state, state.text.Caret());
                if (x >= area.left - 1 && x < area.right + 1) canvas.Fill(RECT{x, top, x + 1, top + lineHeight}, kTextColor);
            }
        }
    }
    EndPaint(edit, &paint);
}

// The size counts the terminator, the result does not. For "abé", 4 bytes, and a size of 4, the
// limit of 3 would split the last character, so 2 bytes are copied and 2 is returned.
LRESULT GetText(const EditState& state, WPARAM size, LPARAM buffer) {
    if (size == 0 || !buffer) return 0;
    size_t copied = std::min(state.text.Text().size(), size_t(size) - 1);
    // Never a part of a character at the end of a short buffer.
    copied = state.text.BoundaryAtOrBefore(copied);
    char* out = reinterpret_cast<char*>(buffer);
    memcpy(out, state.text.Text().data(), copied);
    out[copied] = '\0';
    return LRESULT(copied);
}

void OnKeyDown(HWND edit, EditState& state, WPARAM key) {
    bool extend = KeyHeld(VK_SHIFT);
    switch (key) {
        case VK_LEFT: state.text.MoveLeft(extend); break;
        case VK_RIGHT: state.text.MoveRight(extend); break;
        case VK_HOME: state.text.MoveHome(extend); break;
        case VK_END: state.text.MoveEnd(extend); break;
        case VK_DELETE:
            Changed(edit, state, state.text.Delete());
            return;
        // Other keys leave before Changed, so they neither scroll nor restart the blink.
        default: return;
    }
    Changed(edit, state, false);
}

void OnChar(HWND edit, EditState& state, WPARAM character) {
    // As on Windows, Backspace arrives as a character; Ctrl+A selects all.
    if (character == 0x08) {
        Changed(edit, state, state.text.Backspace());
    } else if (character == 0x01) {
        state.text.SelectAll();
        Changed(edit, state, false);
    } else {
        std::string typed = EncodeTypedCharacter(uint32_t(character));
        // Control characters such as Tab or Escape encode to nothing and leave the control as it
        // was.
        if (!typed.empty()) Changed(edit, state, state.text.Insert(typed));
    }
}

}  // namespace

namespace lumo {

// The text lives in the record and not with the default procedure, so WM_SETTEXT, WM_GETTEXT and
// WM_GETTEXTLENGTH must all be answered here to agree with each other.
LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    EditState& state = Edits()[edit];
    switch (message) {
        case WM_CREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
            // Does not go through Changed, so the initial text sends the parent no EN_CHANGE.
            state.text.SetText(create && create->lpszName ? create->lpszName : "");
            return 0;
        }
        case WM_PAINT:
            Paint(edit, state);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETTEXT:
            state.text.SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
            state.scroll = 0;
            // Sends EN_CHANGE even when the new text equals the old one.
            Changed(edit, state, true);
            return TRUE;
        case WM_GETTEXT:
            return GetText(state, wParam, lParam);
        case WM_GETTEXTLENGTH:
            // Bytes, not characters, so that a caller can size its buffer by it, plus one for the
            // terminator.
            return LRESULT(state.text.Text().size());
        case EM_SETSEL:
            // A -1 passed as 32 bits arrives as 4294967295 in a 64-bit parameter; the cast makes
            // it negative again, as SetSelection expects.
            state.text.SetSelection(long(int32_t(wParam)), long(int32_t(lParam)));
            Changed(edit, state, false);
            return 0;
        case EM_GETSEL: {
            DWORD start = DWORD(state.text.SelectionStart());
            DWORD end = DWORD(state.text.SelectionEnd());
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
            // Each half holds 16 bits, so an offset of 70000 is given as 65535; the pointers
            // receive it in full.
            return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
        }
        case WM_CHAR:
            OnChar(edit, state, wParam);
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(edit, state, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            if (GetFocus() != edit) SetFocus(edit);
            state.text.MoveTo(OffsetAt(edit, state, short(LOWORD(lParam))), (wParam & MK_SHIFT) != 0);
            state.selecting = true;
            Changed(edit, state, false);
            return 0;
        case WM_MOUSEMOVE:
            // Asking for the held button as well keeps a drag from going on when its release was
            // never delivered here.
            if (state.selecting && (wParam & MK_LBUTTON)) {
                state.text.MoveTo(OffsetAt(edit, state, short(LOWORD(lParam))), true);
                Changed(edit, state, false);
            }
            return 0;
        case WM_LBUTTONUP:
            state.selecting = false;
            return 0;
        case WM_SETFOCUS:
            state.focused = true;
            RestartCaretBlink(edit, state);
            UpdateDefaultButtonLook(GetParent(edit));
            InvalidateRect(edit, nullptr, FALSE);
            return 0;
        case WM_KILLFOCUS:
            // The selection itself stays in the record and shows again when the focus returns.
            state.focused = false;
            state.selecting = false;
            KillTimer(edit, kCaretTimer);
            InvalidateRect(edit, nullptr, FALSE);
            return 0;
        case WM_TIMER:
            if (wParam == kCaretTimer) {
                state.caretShown = !state.caretShown;
                InvalidateRect(edit, nullptr, FALSE);
            }
            return 0;
        default:
            // The default procedure erases the record on WM_NCDESTROY, after which `state` refers
            // to nothing.
            return DefControlProc(edit, message, wParam, lParam, [](HWND gone) { Edits().erase(gone); });
    }
}

}  // namespace lumo
