// CWinApp: the single application object, its start-up and exit hooks and
// the message loop; and the framework's global helpers.
#pragma once

#include "../win32.h"
#include "afx_wnd.h"

class CWinApp {
public:
    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName = nullptr;  // the executable's base name without extension
    HINSTANCE m_hInstance = nullptr;

    explicit CWinApp(LPCSTR appName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // Nonzero runs the message loop; zero ends the program after ExitInstance.
    virtual BOOL InitInstance();
    // Its result is the process exit code.
    virtual int ExitInstance();
    // The message loop; returns ExitInstance's result.
    virtual int Run();
    BOOL Enable3dControls();

private:
    friend int AfxWinMain(HINSTANCE, HINSTANCE, LPSTR, int);
    CString title_;
    int quitCode_ = 0;  // wParam of the WM_QUIT that ended the loop
};

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
};

CWinApp* AfxGetApp();
AFX_MODULE_STATE* AfxGetModuleState();
HINSTANCE AfxGetInstanceHandle();
LPCSTR AfxGetAppName();
// Registers (once per distinct set of arguments) a class whose procedure is
// the framework's, and returns its name.
LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                           HICON icon = nullptr);
// A message box owned by the main window and captioned with the application
// title; MB_OK alone gets the warning icon.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);

// The program's entry, shared by both targets: runs the application object.
int AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
