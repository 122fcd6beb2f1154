// Keyboard navigation in a dialog, as the dialog manager on Windows does
// it: Tab and Shift+Tab through the tab stops in template order, the arrows
// within a group of buttons, Enter for the default (or focused) push
// button, Esc for Cancel.
#include <vector>

#include "x11_dialog_state.h"
#include "../x11/x11_window_state.h"

using namespace lumo;

namespace {

std::vector<HWND> Controls(HWND dialog) {
    WindowRecord* record = FindWindowRecord(dialog);
    return record ? record->children : std::vector<HWND>();
}

DWORD StyleOf(HWND control) { return DWORD(GetWindowLongPtrA(control, GWL_STYLE)); }

// As on Windows, the control's own styles count, so that the tab stops are
// known while the dialog is still hidden (during WM_INITDIALOG).
bool CanTakeFocus(HWND control) {
    DWORD style = StyleOf(control);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool IsPushButton(HWND control) {
    return (DialogCode(control, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The control of the dialog that holds the focus window (itself, usually).
HWND FocusedControl(HWND dialog) {
    HWND focus = GetFocus();
    return focus && GetParent(focus) == dialog ? focus : nullptr;
}

// The next (or previous) control of the same group: a group starts at a
// control with WS_GROUP and runs up to the next one.
HWND NextGroupItem(HWND dialog, HWND control, bool previous) {
    std::vector<HWND> controls = Controls(dialog);
    size_t count = controls.size();
    size_t at = 0;
    while (at < count && controls[at] != control) ++at;
    if (at == count) return nullptr;
    size_t first = at;
    while (first > 0 && !(StyleOf(controls[first]) & WS_GROUP)) --first;
    size_t end = at + 1;
    while (end < count && !(StyleOf(controls[end]) & WS_GROUP)) ++end;
    size_t size = end - first;
    for (size_t step = 1; step < size; ++step) {
        size_t offset = previous ? (at - first + size - step) % size : (at - first + step) % size;
        HWND candidate = controls[first + offset];
        if (CanTakeFocus(candidate) && !(DialogCode(candidate, nullptr) & DLGC_STATIC)) return candidate;
    }
    return nullptr;
}

void SendButtonClick(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(reinterpret_cast<uintptr_t>(button)));
}

}  // namespace

namespace lumo {

LRESULT DialogCode(HWND control, const MSG* msg) {
    WPARAM key = msg ? msg->wParam : 0;
    return SendMessageA(control, WM_GETDLGCODE, key, LPARAM(reinterpret_cast<uintptr_t>(msg)));
}

HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

void FocusDialogControl(HWND control, bool selectText) {
    if (!control) return;
    // As on Windows, an edit control reached by the keyboard has all its text selected.
    if (selectText && (DialogCode(control, nullptr) & DLGC_HASSETSEL)) SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

void UpdateDefaultButtonLook(HWND dialog) {
    DialogState* state = FindDialog(dialog);
    if (!state) return;
    HWND focus = FocusedControl(dialog);
    bool focusOnPushButton = focus && IsPushButton(focus);
    for (HWND control : Controls(dialog)) {
        LRESULT code = DialogCode(control, nullptr);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) continue;
        bool shouldBeDefault = focusOnPushButton ? control == focus : GetDlgCtrlID(control) == state->defaultId;
        bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
        if (shouldBeDefault == isDefault) continue;
        DWORD style = (StyleOf(control) & ~DWORD(BS_TYPEMASK)) | (shouldBeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        SendMessageA(control, BM_SETSTYLE, WPARAM(style), TRUE);
    }
}

bool HandleDialogKey(DialogState& state, const MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    HWND dialog = state.window;
    HWND control = msg.hwnd;
    LRESULT code = control != dialog ? DialogCode(control, &msg) : 0;
    if (code & DLGC_WANTALLKEYS) return false;
    switch (msg.wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) return false;
            HWND next = GetNextDlgTabItem(dialog, FocusedControl(dialog), KeyHeld(VK_SHIFT));
            if (next) FocusDialogControl(next, true);
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) return false;
            HWND focus = FocusedControl(dialog);
            HWND next = focus ? NextGroupItem(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP) : nullptr;
            if (next) FocusDialogControl(next, true);
            return true;
        }
        case VK_RETURN: {
            HWND focus = FocusedControl(dialog);
            int id = focus && IsPushButton(focus) ? GetDlgCtrlID(focus) : state.defaultId;
            SendButtonClick(dialog, id);
            return true;
        }
        case VK_ESCAPE:
            SendButtonClick(dialog, IDCANCEL);
            return true;
        default:
            return false;
    }
}

}  // namespace lumo

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> controls = Controls(dialog);
    size_t count = controls.size();
    if (count == 0) return nullptr;
    size_t at = count;  // no control: start before the first (or after the last)
    for (size_t i = 0; i < count; ++i)
        if (controls[i] == control) at = i;
    for (size_t step = 1; step <= count; ++step) {
        size_t index = at == count ? (previous ? count - step : step - 1)
                                   : (previous ? (at + count - step) % count : (at + step) % count);
        HWND candidate = controls[index];
        if ((StyleOf(candidate) & WS_TABSTOP) && CanTakeFocus(candidate)) return candidate;
    }
    return control;
}
