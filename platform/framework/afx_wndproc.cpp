// Message dispatch: from the window procedure to the object, through its
// message map chain, and on to default processing; CWnd's own message map
// and its base handlers, default processing except at the end of a
// window's life.
#include <new>

#include "afx_internal.h"

namespace {

thread_local MSG currentMessage{};

const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, UINT id) {
    for (; map; map = map->baseMap ? map->baseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->entries; entry->message != 0; ++entry) {
            if (entry->message == message && entry->id == id) return entry;
        }
    }
    return nullptr;
}

}  // namespace

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* object = lumo::PermanentWindow(window);
    if (!object) {
        // The first message of a window being created by CreateEx binds it.
        object = lumo::TakePendingWindow();
        if (object) object->Attach(window);
    }
    if (!object) return ::DefWindowProc(window, message, wParam, lParam);
    return AfxCallWndProc(object, window, message, wParam, lParam);
}

// A handler that runs out of memory ends its message, as the framework
// ends one on a memory exception: a window being created is refused and a
// paint counts as done, so it is not asked for again at once; the program
// goes on.
LRESULT AfxCallWndProc(CWnd* object, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Saved on the stack, not in the object: a handler may delete the object.
    MSG outer = currentMessage;
    currentMessage = MSG{window, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = 0;
    try {
        result = object->WindowProc(message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        if (message == WM_CREATE) result = -1;
        if (message == WM_PAINT) ::ValidateRect(window, nullptr);
    }
    currentMessage = outer;
    return result;
}

const MSG* CWnd::GetCurrentMessage() { return &currentMessage; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) return 0;
    } else if (const AFX_MSGMAP_ENTRY* entry = FindEntry(GetMessageMap(), message, 0)) {
        return entry->dispatch(this, wParam, lParam);
    }
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only clicks (code 0) and accelerators (code 1) reach ON_COMMAND entries.
    if (HIWORD(wParam) > 1) return FALSE;
    const AFX_MSGMAP_ENTRY* entry = FindEntry(GetMessageMap(), WM_COMMAND, LOWORD(wParam));
    if (!entry) return FALSE;
    entry->dispatch(this, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::Default() {
    const MSG* message = GetCurrentMessage();
    return DefWindowProc(message->message, message->wParam, message->lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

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
