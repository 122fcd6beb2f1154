// CWnd: binding objects to window handles, creation, the thin wrappers over
// the window functions, and AfxRegisterWndClass: one window class per
// distinct set of arguments, all with the framework's window procedure.
#include <set>

#include "afx_internal.h"

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (!m_hWnd || foreignWrapper_) return;
    // Unbind first, so the destruction below never reaches this half-destroyed object.
    HWND window = Detach();
    if (::IsWindow(window)) ::DestroyWindow(window);
}

BOOL CWnd::Attach(HWND window) {
    if (!window || m_hWnd || lumo::PermanentWindow(window)) return FALSE;
    m_hWnd = window;
    lumo::BindPermanentWindow(window, this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (window && !foreignWrapper_) lumo::UnbindPermanentWindow(window);
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, LPVOID param) {
    if (m_hWnd) return FALSE;
    lumo::SetPendingWindow(this);
    HWND window = ::CreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                                   AfxGetInstanceHandle(), param);
    lumo::TakePendingWindow();  // still pending when no message reached the window
    if (!window) {
        // A refused creation that destroyed the window has already run
        // OnNcDestroy and PostNcDestroy, and the object may be gone: only an
        // object that is still bound may be touched.
        if (lumo::IsBoundObject(this)) Detach();
        return FALSE;
    }
    if (!m_hWnd) Attach(window);  // a class whose procedure is not ours
    return TRUE;
}

CWnd* CWnd::FromHandlePermanent(HWND window) { return lumo::PermanentWindow(window); }

CWnd* CWnd::FromHandle(HWND window) {
    if (!window) return nullptr;
    if (CWnd* object = lumo::PermanentWindow(window)) return object;
    CWnd* wrapper = lumo::ForeignWrapper(window);
    wrapper->m_hWnd = window;
    wrapper->foreignWrapper_ = true;
    return wrapper;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // The object may delete itself in PostNcDestroy: nothing of it is used after this.
    return ::DestroyWindow(m_hWnd);
}

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { ::InvalidateRect(m_hWnd, rect, erase); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapse, proc); }

BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

void CWnd::SetWindowText(LPCSTR text) { ::SetWindowText(m_hWnd, text); }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    HINSTANCE instance = AfxGetInstanceHandle();
    CString name;
    name.Format("Afx:%p:%x:%p:%p:%p", static_cast<void*>(instance), classStyle, static_cast<void*>(cursor),
                static_cast<void*>(background), static_cast<void*>(icon));

    // The names handed out stay valid until the program ends. The class is
    // looked up each time rather than remembered: the system may have
    // dropped it since (a test resets the whole window system).
    static std::set<std::string> names;

    WNDCLASS windowClass{};
    if (!::GetClassInfo(instance, name, &windowClass)) {
        windowClass.style = classStyle;
        windowClass.lpfnWndProc = AfxWndProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = icon;
        windowClass.hCursor = cursor;
        windowClass.hbrBackground = background;
        windowClass.lpszClassName = name;
        if (!::RegisterClass(&windowClass)) return nullptr;
    }
    return names.insert(std::string(name)).first->c_str();
}
