// Message dispatch: from the window procedure to the object, through its
// message map chain, and on to default processing.
#include "afx_internal.h"

#include <new>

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
