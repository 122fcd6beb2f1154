// CWinApp: the application object, its hooks and the message loop; the
// framework's globals; the default title (the executable's base name
// without its extension) and AfxMessageBox, captioned with the title and
// owned by the main window.
#include <cstring>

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

namespace lumo {

std::string AppTitleFromModulePath(const char* path) {
    if (!path) return std::string();
    const char* name = path;
    for (const char* c = path; *c; ++c) {
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    }
    const char* dot = std::strrchr(name, '.');
    // A name that is all extension (".scr") keeps it rather than going blank.
    if (!dot || dot == name) return std::string(name);
    return std::string(name, size_t(dot - name));
}

}  // namespace lumo

int AfxMessageBox(LPCSTR text, UINT type, UINT) {
    // A plain OK (or OK/Cancel) box without an icon gets the warning icon.
    UINT buttons = type & MB_TYPEMASK;
    if ((type & MB_ICONMASK) == 0 && (buttons == MB_OK || buttons == MB_OKCANCEL)) type |= MB_ICONEXCLAMATION;
    CWinApp* app = AfxGetApp();
    HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    return lumo::ShowMessageBox(owner, text, AfxGetAppName(), type);
}
