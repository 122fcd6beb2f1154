// Data exchange between a dialog's controls and its members, and the
// validation of what comes out of them.
#include <cstdio>

#include "afx_ddx_parse.h"
#include "afx_internal.h"

// Moves unsigned numbers between edit controls and dialog members, in the direction
// m_bSaveAndValidate gives. A range check must directly follow its own field's DDX_Text, because a
// failure refocuses whichever control was prepared last. The first failure sets m_bFailed, which
// turns later exchanges into no-ops.
CDataExchange::CDataExchange(CDialog* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog), dialog_(dialog) {}

HWND CDataExchange::PrepareEditCtrl(int id) {
    lastControl_ = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), id);
    return lastControl_;
}

void CDataExchange::ReportFailure(DdxFailure failure, UINT minValue, UINT maxValue) {
    // The prompt comes before Fail, since a message box takes the focus that Fail then puts back.
    if (dialog_) dialog_->OnDataExchangeFailure(failure, minValue, maxValue);
    Fail();
}

void CDataExchange::Fail() {
    m_bFailed = TRUE;
    if (!lastControl_) return;
    ::SetFocus(lastControl_);
    ::SendMessage(lastControl_, EM_SETSEL, 0, -1);
}

void DDX_Text(CDataExchange* exchange, int id, UINT& value) {
    if (exchange->m_bFailed) return;
    HWND control = exchange->PrepareEditCtrl(id);
    if (!exchange->m_bSaveAndValidate) {
        // The largest value, 4294967295, needs ten digits and a terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%u", value);
        ::SetWindowText(control, text);
        return;
    }
    // As on Windows, only the first 31 characters of the field are read.
    char text[32] = "";
    ::GetWindowText(control, text, sizeof text);
    UINT parsed = 0;
    if (!lumo::ParseDdxUnsigned(text, &parsed)) {
        exchange->ReportFailure(DdxFailure::kNotUnsignedNumber);
        return;
    }
    // Reached only after a successful parse, so text like "12a" leaves the member unchanged.
    value = parsed;
}

void DDV_MinMaxUInt(CDataExchange* exchange, UINT value, UINT minValue, UINT maxValue) {
    if (!exchange->m_bSaveAndValidate || exchange->m_bFailed) return;
    // Both bounds are allowed: with 1 to 10, 10 passes and 11 fails.
    if (value < minValue || value > maxValue) exchange->ReportFailure(DdxFailure::kOutOfRange, minValue, maxValue);
}
