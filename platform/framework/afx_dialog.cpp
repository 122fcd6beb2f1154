// CDialog: runs the dialog manager's modal loop on a template, and routes
// the dialog's messages through the object's message map.
#include <cstdio>

#include "afx_internal.h"

namespace {

const char kNotUnsignedPrompt[] = "Enter an unsigned whole number.";
const char kRangePromptFormat[] = "Enter a number from %lu to %lu.";

void CenterOnScreen(HWND window) {
    RECT rect{};
    if (!::GetWindowRect(window, &rect)) return;
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    int left = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int top = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    ::MoveWindow(window, left < 0 ? 0 : left, top < 0 ? 0 : top, width, height, FALSE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    HWND owner = parent_ ? parent_->GetSafeHwnd() : nullptr;
    INT_PTR result = ::DialogBoxParam(AfxGetInstanceHandle(), MAKEINTRESOURCE(templateId_), owner, AfxDlgProc,
                                      reinterpret_cast<LPARAM>(this));
    // The window is gone; a dialog manager that did not pass on its last
    // messages must not leave the object bound to a dead handle.
    if (m_hWnd) Detach();
    return result;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return !exchange.m_bFailed;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;  // the dialog manager gives the focus to the first tab stop
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnDataExchangeFailure(DdxFailure failure, UINT minValue, UINT maxValue) {
    if (failure == DdxFailure::kNotUnsignedNumber) {
        AfxMessageBox(kNotUnsignedPrompt, MB_ICONEXCLAMATION);
        return;
    }
    char prompt[96];
    std::snprintf(prompt, sizeof prompt, kRangePromptFormat, static_cast<unsigned long>(minValue),
                  static_cast<unsigned long>(maxValue));
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
}

LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM) {
    reachedDefault_ = true;
    return 0;
}

INT_PTR CALLBACK AfxDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        CDialog* dialog = reinterpret_cast<CDialog*>(lParam);
        if (!dialog || !dialog->Attach(window)) return TRUE;
        RECT before{};
        ::GetWindowRect(window, &before);
        BOOL result = dialog->OnInitDialog();
        // A dialog without an owner that OnInitDialog did not place is
        // centred on the screen.
        RECT after{};
        if (!dialog->parent_ && ::IsWindow(window) && ::GetWindowRect(window, &after) && after.left == before.left &&
            after.top == before.top)
            CenterOnScreen(window);
        return result;
    }
    CDialog* dialog = static_cast<CDialog*>(CWnd::FromHandlePermanent(window));
    if (!dialog) return FALSE;
    // Whether the message map handled the message: kept per call, since a
    // handler may run a nested message loop (a message box).
    bool outer = dialog->reachedDefault_;
    dialog->reachedDefault_ = false;
    AfxCallWndProc(dialog, window, message, wParam, lParam);
    if (!lumo::IsBoundObject(dialog)) return TRUE;  // detached while handling the message
    bool handled = !dialog->reachedDefault_;
    dialog->reachedDefault_ = outer;
    return handled ? TRUE : FALSE;
}
