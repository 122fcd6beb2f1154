// CDialog: a modal dialog from a template in the program's resources, with
// DoDataExchange working in both directions.
#pragma once

#include "../win32.h"
#include "afx_wnd.h"

class CDialog;

class CDataExchange {
public:
    BOOL m_bSaveAndValidate;  // TRUE: controls to members, with validation
    CWnd* m_pDlgWnd;
    BOOL m_bFailed = FALSE;   // set by Fail(); later exchanges do nothing

    CDataExchange(CWnd* dialog, BOOL saveAndValidate);
    // The edit control that later messages refer to; remembered so that a
    // failure can put the focus back into it with its text selected.
    HWND PrepareEditCtrl(int id);
    // Marks the exchange failed: the focus returns to the last prepared
    // control, its text selected, and the dialog stays open.
    void Fail();

private:
    HWND lastControl_ = nullptr;
};

void DDX_Text(CDataExchange* exchange, int id, UINT& value);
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

protected:
    virtual void DoDataExchange(CDataExchange* exchange);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT templateId_;
    CWnd* parent_;

    DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};
