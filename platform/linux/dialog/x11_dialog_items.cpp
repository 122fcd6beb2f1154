// Reaching a dialog's controls by their identifiers.
#include "x11_dialog_state.h"
#include "../x11/x11_window_state.h"

using namespace lumo;

// Looks through the direct children only, in the order of the children list, so when two controls
// share an identifier the first one is found. A control already being destroyed is passed over.
HWND GetDlgItem(HWND dialog, int id) {
    WindowRecord* record = FindWindowRecord(dialog);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    for (HWND child : record->children) {
        WindowRecord* control = FindWindowRecord(child);
        // As on Windows, identifiers compare as their low 16 bits (-1 is 0xFFFF).
        if (control && !control->destroying && WORD(control->id) == WORD(id)) return child;
    }
    SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
    return nullptr;
}

int GetDlgCtrlID(HWND control) { return int(GetWindowLongPtrA(control, GWLP_ID)); }

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
    if (!text || size <= 0) return 0;
    // Emptied before the lookup, so a missing control leaves the caller with an empty string.
    text[0] = '\0';
    HWND control = GetDlgItem(dialog, id);
    return control ? UINT(GetWindowTextA(control, text, size)) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextA(control, text) : FALSE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

// Rounds each edge on its own, so a width can differ from the same width converted directly. With
// baseX 7, left 1 gives 2 and right 3 gives 5, which is 3 pixels, while 2 units alone give 4.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    DialogState* state = FindDialog(dialog);
    if (!state || !rect) return FALSE;
    rect->left = DialogUnitsToPixels(rect->left, state->font.baseX, 4);
    rect->right = DialogUnitsToPixels(rect->right, state->font.baseX, 4);
    rect->top = DialogUnitsToPixels(rect->top, state->font.baseY, 8);
    rect->bottom = DialogUnitsToPixels(rect->bottom, state->font.baseY, 8);
    return TRUE;
}
