// CDialog: a modal dialog from a template in the program's resources, with
// DoDataExchange working in both directions.
#pragma once

#include "../win32.h"
#include "afx_wnd.h"

class CDialog;

// What went wrong when a value came out of a control.
enum class DdxFailure {
    kNotUnsignedNumber,  // the text is not an unsigned whole number
    kOutOfRange,         // the number lies outside the allowed bounds
};

class CDataExchange {
public:
    BOOL m_bSaveAndValidate;  // TRUE: controls to members, with validation
    CWnd* m_pDlgWnd;
    BOOL m_bFailed = FALSE;   // set by Fail(); later exchanges do nothing

    CDataExchange(CDialog* dialog, BOOL saveAndValidate);
    // The edit control that later messages refer to; remembered so that a
    // failure can put the focus back into it with its text selected.
    HWND PrepareEditCtrl(int id);
    // Tells the dialog why the value failed (its hook shows the prompt),
    // then fails the exchange.
    void ReportFailure(DdxFailure failure, UINT minValue = 0, UINT maxValue = 0);
    // Marks the exchange failed: the focus returns to the last prepared
    // control, its text selected, and the dialog stays open.
    void Fail();

private:
    CDialog* dialog_;
    HWND lastControl_ = nullptr;
};

// An unsigned number in an edit control: written as "%u"; read back only
// when the whole text is one unsigned decimal number.
void DDX_Text(CDataExchange* exchange, int id, UINT& value);
// When values come out of the controls: minValue <= value <= maxValue.
void DDV_MinMaxUInt(CDataExchange* exchange, UINT value, UINT minValue, UINT maxValue);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL, or -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Runs DoDataExchange; FALSE when a value failed its exchange.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void EndDialog(int result);

    // The hook for a value that failed its exchange; by default a warning
    // message box saying what to enter. The exchange then puts the focus
    // back in the control.
    virtual void OnDataExchangeFailure(DdxFailure failure, UINT minValue, UINT maxValue);

protected:
    virtual void DoDataExchange(CDataExchange* exchange);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // Unhandled messages go back to the dialog manager's own processing.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT templateId_;
    CWnd* parent_;

    DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    // Set when a message reached DefWindowProc: the dialog did not handle it.
    bool reachedDefault_ = false;
};

// The dialog procedure of every CDialog.
INT_PTR CALLBACK AfxDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
