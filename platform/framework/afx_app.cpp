// CWinApp: the application object, its hooks and the message loop; the
// framework's globals.
#include "afx_internal.h"

namespace {

CWinApp* theApp = nullptr;
AFX_MODULE_STATE moduleState{nullptr, nullptr};

}  // namespace

CWinApp::CWinApp(LPCSTR appName) {
    if (appName) {
        title_ = appName;
        m_pszAppName = title_;
    }
    theApp = this;
}

CWinApp::~CWinApp() {
    if (theApp == this) theApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return quitCode_; }

int CWinApp::Run() {
    MSG message{};
    for (;;) {
        BOOL got = ::GetMessage(&message, nullptr, 0, 0);
        if (got == 0) {
            quitCode_ = int(message.wParam);
            break;
        }
        if (got == -1) break;
        ::TranslateMessage(&message);
        ::DispatchMessage(&message);
    }
    return ExitInstance();
}

// Dialog controls are drawn in 3-D by the system on every target we run on.
BOOL CWinApp::Enable3dControls() { return TRUE; }

CWinApp* AfxGetApp() { return theApp; }

AFX_MODULE_STATE* AfxGetModuleState() {
    if (!moduleState.m_hCurrentInstanceHandle) {
        // Before AfxWinMain has run (as in tests) the program's module is the instance.
        moduleState.m_hCurrentInstanceHandle = ::GetModuleHandle(nullptr);
        moduleState.m_hCurrentResourceHandle = moduleState.m_hCurrentInstanceHandle;
    }
    return &moduleState;
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

LPCSTR AfxGetAppName() {
    if (theApp && theApp->m_pszAppName) return theApp->m_pszAppName;
    static std::string moduleTitle;
    char path[4096] = "";
    ::GetModuleFileName(nullptr, path, sizeof path);
    moduleTitle = lumo::AppTitleFromModulePath(path);
    return moduleTitle.c_str();
}
