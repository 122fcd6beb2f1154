// AfxMessageBox: a message box captioned with the application title and
// owned by the main window.
#include "afx_internal.h"

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    // A plain OK (or OK/Cancel) box without an icon gets the warning icon.
    UINT buttons = type & MB_TYPEMASK;
    if ((type & MB_ICONMASK) == 0 && (buttons == MB_OK || buttons == MB_OKCANCEL)) type |= MB_ICONEXCLAMATION;
    CWinApp* app = AfxGetApp();
    HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    return lumo::ShowMessageBox(owner, text, AfxGetAppName(), type);
}
