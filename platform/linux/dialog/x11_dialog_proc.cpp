// The dialog window's own procedure: the dialog procedure gets each message
// first; what it leaves alone gets the dialog manager's default handling.
#include "x11_controls_paint.h"
#include "x11_dialog_state.h"

using namespace lumo;

namespace {

HWND ControlWithId(HWND dialog, int id) { return GetDlgItem(dialog, id); }

void PaintDialog(HWND window) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    {
        ControlCanvas canvas(window);
        canvas.Fill(RECT{0, 0, canvas.Width(), canvas.Height()}, kFaceColor);
    }
    EndPaint(window, &paint);
}

// savedFocus can outlive its control, so a remembered handle has to pass this check before it gets
// the focus.
bool IsOwnControl(HWND dialog, HWND control) { return control && GetParent(control) == dialog && IsWindow(control); }

// As on Windows: the dialog remembers its focus control when it is
// deactivated and gives the focus back when it is activated again.
void OnActivate(DialogState& state, WPARAM wParam) {
    HWND dialog = state.window;
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // A focus outside the dialog is not stored, so an earlier savedFocus stays in place.
        if (IsOwnControl(dialog, focus)) state.savedFocus = focus;
        // The key-up may go to another window while the dialog is inactive. Without this, Shift
        // could still count as held and the next Tab would go backwards.
        ForgetHeldKeys();
        return;
    }
    HWND target = IsOwnControl(dialog, state.savedFocus) ? state.savedFocus : FirstTabStop(dialog);
    if (target && GetFocus() != target) SetFocus(target);
}

// As on Windows, closing the dialog (its close button, Alt+F4) is Cancel.
void OnClose(HWND dialog) {
    HWND cancel = ControlWithId(dialog, IDCANCEL);
    // Only a disabled Cancel button blocks closing. A dialog without one still gets the IDCANCEL
    // command, with a null control handle.
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(reinterpret_cast<uintptr_t>(cancel)));
}

// Reached when the dialog procedure is not ready yet or returned 0 for the message.
LRESULT DefaultDialogMessage(DialogState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND dialog = state.window;
    switch (message) {
        case WM_PAINT:
            PaintDialog(dialog);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, because PaintDialog fills the whole window itself.
            return 1;
        case WM_CLOSE:
            OnClose(dialog);
            return 0;
        case WM_ACTIVATE:
            OnActivate(state, wParam);
            return 0;
        case WM_SETFOCUS: {
            // The dialog itself passes the focus on to one of its controls.
            HWND target = IsOwnControl(dialog, state.savedFocus) ? state.savedFocus : FirstTabStop(dialog);
            if (target) SetFocus(target);
            return 0;
        }
        case DM_GETDEFID:
            // The identifier is in the low word and the DC_HASDEFID mark in the high word. Before
            // any change this reports IDOK.
            return MAKELRESULT(state.defaultId, DC_HASDEFID);
        case DM_SETDEFID:
            state.defaultId = WORD(wParam);
            UpdateDefaultButtonLook(dialog);
            return TRUE;
        case WM_NEXTDLGCTL: {
            // With a nonzero lParam, wParam is the control's handle; otherwise it is a direction,
            // 0 for the next tab stop and anything else for the previous one.
            HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
            // GetNextDlgTabItem hands back the starting window when it finds no tab stop, and that
            // may lie outside the dialog or be null.
            if (IsOwnControl(dialog, target)) FocusDialogControl(target, true);
            return 0;
        }
        default:
            return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

}  // namespace

namespace lumo {

const char kDialogClass[] = "LumoDialog";

LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // CreateDialogWindow passes the state as the creation parameter. It is bound here, while
    // CreateWindowExA is still running, so that later messages can find it.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* state = create ? static_cast<DialogState*>(create->lpCreateParams) : nullptr;
        if (state) {
            state->window = window;
            BindDialog(window, state);
        }
    }
    DialogState* state = FindDialog(window);
    if (!state) return DefWindowProcA(window, message, wParam, lParam);

    LRESULT result = 0;
    // RunDialog sets procReady after all controls exist, so messages sent during creation never
    // reach the dialog procedure.
    if (state->proc && state->procReady) {
        INT_PTR handled = state->proc(window, message, wParam, lParam);
        // As on Windows, WM_INITDIALOG's answer is the focus flag itself.
        if (message == WM_INITDIALOG) return handled;
        if (handled) result = 1;
    }
    // The dialog procedure may have destroyed the window, and the nested WM_NCDESTROY then unbound
    // the state. Looking it up again stops the default handling from running for a dead dialog.
    if (!(state = FindDialog(window))) return 0;
    // Tested before the handled result, so the dialog is unbound even when its procedure claims
    // this message.
    if (message == WM_NCDESTROY) {
        UnbindDialog(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (result) return 0;
    return DefaultDialogMessage(*state, message, wParam, lParam);
}

// Runs before every dialog is created. A name that is already registered is skipped, so repeated
// calls change nothing.
void RegisterDialogClasses() {
    struct ClassEntry {
        const char* name;
        WNDPROC proc;
    };
    static const ClassEntry classes[] = {
        {kDialogClass, DialogWindowProc},
        {"Button", ButtonProc},
        {"Static", StaticProc},
        {"Edit", EditProc},
    };
    for (const ClassEntry& entry : classes) {
        WNDCLASSA description{};
        if (GetClassInfoA(nullptr, entry.name, &description)) continue;
        description.lpfnWndProc = entry.proc;
        description.lpszClassName = entry.name;
        description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassA(&description);
    }
}

}  // namespace lumo
