// The configuration dialog: how many characters walk across the screen.
#pragma once

#include "platform/framework/afx.h"

class CConfigDlg : public CDialog {
public:
    CConfigDlg();
    ~CConfigDlg() override = default;

    // Shown in and read from the edit field; 1 to 9 once confirmed.
    UINT characterCount;

protected:
    void DoDataExchange(CDataExchange* exchange) override;

    DECLARE_MESSAGE_MAP()
};
