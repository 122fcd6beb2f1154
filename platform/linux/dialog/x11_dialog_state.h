// Internal records of the dialog manager over X: the running dialogs, their
// font and the helpers the dialog and control files share.
#pragma once

#include <X11/Xft/Xft.h>

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "../../subset/win32_subset.h"
#include "linux_edit_text.h"

namespace lumo {

// A dialog's font and its base units, as Windows computes them: the
// average width of the Latin letters and the font's height.
struct DialogFont {
    XftFont* font = nullptr;
    int baseX = 4;
    int baseY = 8;
};

// Dialog units to pixels, rounded as MulDiv rounds: x units are a quarter
// of baseX, y units an eighth of baseY.
int DialogUnitsToPixels(int units, int base, int divisor);

// The dialog font: face and point size from the template (points at 96
// pixels per inch, as on Windows at normal size), matched through
// fontconfig with Japanese Gothic faces to stand in for missing ones.
DialogFont OpenDialogFont(const std::string& faceName, int pointSize);

struct DialogState {
    HWND window = nullptr;
    DLGPROC proc = nullptr;
    DialogFont font;
    bool procReady = false;    // from WM_INITDIALOG on, messages reach proc
    bool ended = false;        // EndDialog was called
    INT_PTR result = 0;
    HWND savedFocus = nullptr; // the control that had the focus when the dialog was deactivated
    WORD defaultId = IDOK;
};

struct ButtonState {
    bool mouseDown = false;  // the left button went down on us
    bool spaceDown = false;
    bool pushedIn = false;   // drawn pressed
};

struct EditState {
    EditText text;
    int scroll = 0;  // pixels of text hidden on the left
    bool focused = false;
    bool caretShown = true;
    bool selecting = false;  // the left button is held after a press inside
};

// The dialog manager's part of the layer's state.
struct DialogManager {
    std::unordered_map<HWND, DialogState*> running;  // owned by their DialogBox calls
    // The keys the dialog loop saw go down and not yet up.
    bool shiftHeld = false;
    bool controlHeld = false;
    std::unordered_map<HWND, ButtonState> buttons;
    std::unordered_map<HWND, EditState> edits;
    std::map<std::pair<std::string, int>, DialogFont> fonts;  // by face and point size
};

// The dialog of a dialog window, or of a control's parent; null otherwise.
DialogState* FindDialog(HWND dialog);
DialogState* DialogOfControl(HWND control);
void BindDialog(HWND dialog, DialogState* state);
void UnbindDialog(HWND dialog);

// The font a control draws with: its dialog's, else the interface font.
XftFont* ControlFont(HWND control);

// Whether Shift or Control was held at the keyboard message being handled,
// as the dialog's loop saw its messages.
bool KeyHeld(UINT virtualKey);
void NoteKeyMessage(const MSG& msg);
void ForgetHeldKeys();

// The registered class names of the dialog window and the controls.
extern const char kDialogClass[];
void RegisterDialogClasses();
LRESULT CALLBACK DialogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Where a control's procedure sends what it does not handle itself:
// WM_ENABLE and WM_SETTEXT repaint the control, WM_NCDESTROY calls
// forgetRecord (when given) to drop the control's own record; the rest
// goes to DefWindowProcA.
LRESULT DefControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                       void (*forgetRecord)(HWND) = nullptr);

// Keyboard navigation of a dialog (Tab, arrows, Enter, Esc) for a message
// of the dialog's loop; true when the message was used up.
bool HandleDialogKey(DialogState& dialog, const MSG& msg);
// Gives a control the focus as the dialog manager does: an edit control
// reached from the keyboard gets its whole text selected.
void FocusDialogControl(HWND control, bool selectText);
// The first control that can take the focus from the keyboard.
HWND FirstTabStop(HWND dialog);
// Keeps the default button's heavier frame on the focused push button, or
// on the dialog's default button when the focus is elsewhere.
void UpdateDefaultButtonLook(HWND dialog);

// The DLGC_ flags of a control.
LRESULT DialogCode(HWND control, const MSG* msg);

}  // namespace lumo
