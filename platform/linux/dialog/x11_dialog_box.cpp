// Modal dialogs: DialogBoxParam finds the template in the program's
// resources, DialogBoxIndirectParam builds the dialog window and its
// controls from it and runs the dialog's own message loop until EndDialog.
#include <strings.h>

#include <memory>
#include <unordered_map>

#include "linux_dialog_template.h"
#include "../x11/x11_connection.h"
#include "x11_dialog_state.h"
#include "../x11/x11_window_state.h"
#include "../layer_state.h"

using namespace lumo;

namespace {

// No sane template comes near this; it only stops a runaway read of a
// template handed over without its size.
constexpr size_t kIndirectTemplateLimit = 64 * 1024;

std::unordered_map<HWND, DialogState*>& Dialogs() { return Layer().dialogs.running; }

const char* ControlClassName(const TemplateName& name) {
    if (!name.isOrdinal) return name.text.c_str();
    switch (name.ordinal) {
        case 0x80: return "Button";
        case 0x81: return "Edit";
        case 0x82: return "Static";
        default: return nullptr;  // list boxes, scroll bars and combo boxes are not made here
    }
}

bool CreateControls(const DialogTemplate& dialogTemplate, DialogState& state, HINSTANCE instance) {
    const DialogFont& font = state.font;
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        const char* className = ControlClassName(item.className);
        if (!className) return false;
        int x = DialogUnitsToPixels(item.x, font.baseX, 4);
        int y = DialogUnitsToPixels(item.y, font.baseY, 8);
        int width = DialogUnitsToPixels(item.cx, font.baseX, 4);
        int height = DialogUnitsToPixels(item.cy, font.baseY, 8);
        const void* creationData = item.creationData.empty() ? nullptr : item.creationData.data();
        HWND control = CreateWindowExA(item.exStyle, className, item.text.isOrdinal ? "" : item.text.text.c_str(),
                                       (item.style | WS_CHILD) & ~DWORD(WS_POPUP), x, y, width, height,
                                       state.window, reinterpret_cast<HMENU>(uintptr_t(item.id)), instance,
                                       const_cast<void*>(creationData));
        if (!control) return false;
        if (item.style & BS_DEFPUSHBUTTON && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            strcasecmp(className, "Button") == 0)
            state.defaultId = item.id;
    }
    return true;
}

HWND CreateDialogWindow(const DialogTemplate& dialogTemplate, DialogState& state, HINSTANCE instance, HWND owner) {
    const DialogFont& font = state.font;
    int width = DialogUnitsToPixels(dialogTemplate.cx, font.baseX, 4);
    int height = DialogUnitsToPixels(dialogTemplate.cy, font.baseY, 8);
    int x = DialogUnitsToPixels(dialogTemplate.x, font.baseX, 4);
    int y = DialogUnitsToPixels(dialogTemplate.y, font.baseY, 8);
    RECT ownerRect{};
    if (owner && GetWindowRect(owner, &ownerRect)) {
        x += ownerRect.left;
        y += ownerRect.top;
    }
    if (dialogTemplate.style & DS_CENTER) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    DWORD exStyle = dialogTemplate.exStyle;
    if (dialogTemplate.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    const char* className =
        dialogTemplate.className.isOrdinal || dialogTemplate.className.text.empty() ? kDialogClass
                                                                                   : dialogTemplate.className.text.c_str();
    DWORD style = dialogTemplate.style & ~DWORD(WS_VISIBLE | WS_CHILD);
    return CreateWindowExA(exStyle, className, dialogTemplate.title.c_str(), style, x, y, width, height, owner,
                           nullptr, instance, &state);
}

bool IsInputMessage(UINT message) {
    return (message >= WM_KEYDOWN && message <= 0x0109) || (message >= WM_MOUSEMOVE && message <= 0x020E);
}

bool IsKeyboardMessage(UINT message) { return message >= WM_KEYDOWN && message <= 0x0109; }

bool IsInside(HWND window, HWND dialog) {
    for (WindowRecord* record = FindWindowRecord(window); record; record = FindWindowRecord(record->parent)) {
        if (record->handle == dialog) return true;
        if (record->kind != WindowKind::Child) break;
    }
    return false;
}

// The dialog's loop. As on Windows, input for other windows of the program
// is dropped while the dialog runs; paints and timers go on everywhere.
void RunModalLoop(DialogState& state) {
    HWND dialog = state.window;
    MSG msg;
    while (!state.ended && IsWindow(dialog)) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // As on Windows, a quit request ends the dialog and is passed on.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        if (got < 0) return;
        if (IsInputMessage(msg.message) && !IsInside(msg.hwnd, dialog)) continue;
        // As on Windows, a key goes to the window that has the focus when it
        // is taken from the queue: keys typed after a Tab reach the control
        // that the Tab moved to.
        MSG routed = msg;
        HWND focus = GetFocus();
        if (IsKeyboardMessage(msg.message) && focus && IsInside(focus, dialog)) routed.hwnd = focus;
        NoteKeyMessage(routed);
        if (HandleDialogKey(state, routed)) continue;
        TranslateMessage(&msg);  // the character was kept for the window the key was queued for
        DispatchMessageA(&routed);
    }
}

INT_PTR RunDialog(const DialogTemplate& dialogTemplate, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param) {
    if (!X11().display) return -1;
    RegisterDialogClasses();
    if (owner && !IsWindow(owner)) owner = nullptr;
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    state->font = OpenDialogFont(dialogTemplate.faceName, dialogTemplate.pointSize);

    HWND dialog = CreateDialogWindow(dialogTemplate, *state, instance, owner);
    if (!dialog) return -1;
    if (!CreateControls(dialogTemplate, *state, instance)) {
        DestroyWindow(dialog);
        return -1;
    }
    ForgetHeldKeys();
    state->procReady = true;
    HWND firstTabStop = FirstTabStop(dialog);
    LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, WPARAM(reinterpret_cast<uintptr_t>(firstTabStop)), param);
    if (IsWindow(dialog) && !state->ended) {
        // As on Windows: TRUE from WM_INITDIALOG gives the focus to the first tab stop.
        if (setFocus && firstTabStop && IsWindow(firstTabStop)) FocusDialogControl(firstTabStop, true);
        bool ownerWasEnabled = owner && IsWindowEnabled(owner);
        if (ownerWasEnabled) EnableWindow(owner, FALSE);
        ShowWindow(dialog, SW_SHOW);
        RunModalLoop(*state);
        if (ownerWasEnabled) EnableWindow(owner, TRUE);
    }
    // A dialog that ends without EndDialog (its window destroyed, the program
    // asked to quit) was not confirmed.
    INT_PTR result = state->ended ? state->result : IDCANCEL;
    if (IsWindow(dialog)) DestroyWindow(dialog);
    UnbindDialog(dialog);
    if (owner && IsWindow(owner)) SetForegroundWindow(owner);
    return result;
}

}  // namespace

namespace lumo {

DialogState* FindDialog(HWND dialog) {
    auto found = Dialogs().find(dialog);
    return found == Dialogs().end() ? nullptr : found->second;
}

DialogState* DialogOfControl(HWND control) { return FindDialog(GetParent(control)); }

void BindDialog(HWND dialog, DialogState* state) { Dialogs()[dialog] = state; }

void UnbindDialog(HWND dialog) { Dialogs().erase(dialog); }

XftFont* ControlFont(HWND control) {
    if (DialogState* dialog = DialogOfControl(control))
        if (dialog->font.font) return dialog->font.font;
    return OpenDialogFont("", 9).font;
}

bool KeyHeld(UINT virtualKey) {
    if (virtualKey == VK_SHIFT) return Layer().dialogs.shiftHeld;
    if (virtualKey == VK_CONTROL) return Layer().dialogs.controlHeld;
    return false;
}

void NoteKeyMessage(const MSG& msg) {
    bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    if (!down && !up) return;
    if (msg.wParam == VK_SHIFT) Layer().dialogs.shiftHeld = down;
    if (msg.wParam == VK_CONTROL) Layer().dialogs.controlHeld = down;
}

void ForgetHeldKeys() { Layer().dialogs.shiftHeld = Layer().dialogs.controlHeld = false; }

}  // namespace lumo

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM param) {
    DialogTemplate parsed;
    // As on Windows, a template handed over in memory must be whole.
    if (!ParseDialogTemplate(dialogTemplate, kIndirectTemplateLimit, &parsed)) return -1;
    return RunDialog(parsed, instance, owner, proc, param);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    HRSRC resource = FindResourceA(instance, templateName, RT_DIALOG);
    if (!resource) return -1;
    const void* data = LockResource(LoadResource(instance, resource));
    DWORD size = SizeofResource(instance, resource);
    DialogTemplate parsed;
    if (!data || !ParseDialogTemplate(data, size, &parsed)) return -1;
    return RunDialog(parsed, instance, owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = FindDialog(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    // As on Windows, the dialog disappears at once; its loop then ends.
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
