// AfxWinMain: the program's entry on both targets. Runs the one application
// object: its start-up hook, then the message loop or, when the hook
// declines, the exit hook at once. The result is the process exit code.
#include "afx_internal.h"

#include <new>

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

    // Memory that cannot be had outside any window procedure ends the run
    // as a normal end does, through the exit hook.
    try {
        if (!app->InitInstance()) {
            if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
            return app->ExitInstance();
        }
        return app->Run();
    } catch (const std::bad_alloc&) {
        try {
            return app->ExitInstance();
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
}
