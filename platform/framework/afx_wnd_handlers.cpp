// CWnd's own message map and the base handlers: default processing, except
// for the end of a window's life.
#include "afx_internal.h"

// Ends the message map chain: the null base map stops the lookup here, and the one entry sends
// WM_NCDESTROY to OnNcDestroy. The other message handlers ignore their parameters and call
// Default(), which passes on the saved current message, so a derived handler that calls its base
// version with altered arguments changes nothing.
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    typedef CWnd ThisClass;
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_WM_NCDESTROY()
        {0, 0, nullptr},
    };
    static const AFX_MSGMAP messageMap = {nullptr, entries};
    return &messageMap;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

void CWnd::OnNcDestroy() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // Destroying the main window ends the program's message loop.
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Default() still needs m_hWnd, so it runs before Detach() clears it. PostNcDestroy comes last
    // because an override may delete the object.
    Default();
    Detach();
    PostNcDestroy();
}

void CWnd::PostNcDestroy() {}

void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
BOOL CWnd::OnNcActivate(BOOL) { return BOOL(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
