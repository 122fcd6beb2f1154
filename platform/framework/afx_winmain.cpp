// AfxWinMain: the program's entry on both targets. Runs the one application
// object: its start-up hook, then the message loop or, when the hook
// declines, the exit hook at once. The result is the process exit code.
#include "afx_internal.h"

int AfxWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;

    AFX_MODULE_STATE* state = AfxGetModuleState();
    if (instance) {
        state->m_hCurrentInstanceHandle = instance;
        state->m_hCurrentResourceHandle = instance;
    }
    app->m_hInstance = state->m_hCurrentInstanceHandle;
    if (!app->m_pszAppName) {
        char path[4096] = "";
        ::GetModuleFileName(nullptr, path, sizeof path);
        app->title_ = lumo::AppTitleFromModulePath(path).c_str();
        app->m_pszAppName = app->title_;
    }

    if (!app->InitInstance()) {
        if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
