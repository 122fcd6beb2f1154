// What the three controls do alike: they repaint when their enabled state
// or the text the default procedure keeps changes, and forget their record
// when their window goes.
#include "x11_dialog_state.h"

namespace lumo {

LRESULT DefControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, void (*forgetRecord)(HWND)) {
    switch (message) {
        case WM_ENABLE:
            InvalidateRect(control, nullptr, FALSE);
            return 0;
        case WM_SETTEXT: {
            LRESULT result = DefWindowProcA(control, message, wParam, lParam);
            InvalidateRect(control, nullptr, FALSE);
            return result;
        }
        case WM_NCDESTROY:
            if (forgetRecord) forgetRecord(control);
            return DefWindowProcA(control, message, wParam, lParam);
        default:
            return DefWindowProcA(control, message, wParam, lParam);
    }
}

}  // namespace lumo
