// Static text: its label on the dialog's face, broken into lines at the
// control's width.
#include <vector>

#include "x11_controls_paint.h"
#include "x11_dialog_state.h"
#include "../x11/x11_text.h"

using namespace lumo;

namespace {

void Paint(HWND control) {
    PAINTSTRUCT paint;
    BeginPaint(control, &paint);
    {
        // The inner block ends the canvas's life before EndPaint, because its destructor does the
        // copy to the window.
        ControlCanvas canvas(control);
        RECT whole{0, 0, canvas.Width(), canvas.Height()};
        canvas.Fill(whole, kFaceColor);
        XftFont* font = ControlFont(control);
        char text[1024];
        // A label longer than 1023 bytes is cut here to fit the buffer.
        GetWindowTextA(control, text, sizeof text);
        if (font && text[0]) {
            DWORD align = DWORD(GetWindowLongPtrA(control, GWL_STYLE)) & SS_TYPEMASK;
            COLORREF color = IsWindowEnabled(control) ? kTextColor : kGrayTextColor;
            int lineHeight = font->ascent + font->descent;
            // Text() takes a baseline, so the first line starts one ascent below the top edge.
            int y = font->ascent;
            for (const std::string& line : WrapText(font, text, whole.right)) {
                int width = TextAdvance(font, line);
                int x = align == SS_CENTER ? (whole.right - width) / 2 : align == SS_RIGHT ? whole.right - width : 0;
                canvas.Text(font, x, y, line, color, whole);
                y += lineHeight;
            }
        }
    }
    EndPaint(control, &paint);
}

}  // namespace

namespace lumo {

LRESULT CALLBACK StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(control);
            return 0;
        case WM_ERASEBKGND:
            // Claims the erase as done, since Paint fills the whole background itself.
            return 1;
        case WM_GETDLGCODE:
            // NextGroupItem skips controls with this code when the arrow keys move the focus.
            return DLGC_STATIC;
        default:
            return DefControlProc(control, message, wParam, lParam);
    }
}

}  // namespace lumo
