// CWnd: a framework object attached to one window handle. Messages for the
// window reach WindowProc, which looks them up in the object's message map
// chain; anything unhandled goes to Default() with the current message.
#pragma once

#include "../win32.h"
#include "afx_gdi.h"
#include "afx_msgmap.h"

class CWnd {
public:
    HWND m_hWnd = nullptr;

    CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd();

    // Creates the window; messages sent during creation (WM_NCCREATE,
    // WM_CREATE) already reach this object. Nonzero on success.
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, LPVOID param = nullptr);
    // The object attached to a handle, or a wrapper for a foreign window
    // (kept until the program ends, never owning the window). Null for null.
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    // Binds the object to an existing window (which must have no object yet),
    // or releases that binding without touching the window.
    BOOL Attach(HWND window);
    HWND Detach();

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    BOOL DestroyWindow();
    void GetClientRect(LPRECT rect) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void UpdateWindow();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc);
    BOOL KillTimer(UINT_PTR id);
    CWnd* GetDlgItem(int id) const;
    CWnd* SetFocus();
    void SetWindowText(LPCSTR text);

    // Entry point of every message for a window attached to a CWnd.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Default processing of the message being handled now.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after the window is gone (after WM_NCDESTROY).
    virtual void PostNcDestroy();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

    // Base handlers: default processing, except OnNcDestroy, which detaches
    // the object, ends the loop when this was the main window, then calls
    // PostNcDestroy.
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR eventId);
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int width, int height);
    afx_msg void OnNcDestroy();
    afx_msg void OnSysCommand(UINT command, LPARAM lParam);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The message being handled now on this thread (what Default() passes on).
    static const MSG* GetCurrentMessage();

private:
    friend LRESULT AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
    bool foreignWrapper_ = false;
};

// The window procedure of every class the framework registers.
LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Hands one message to an object's WindowProc, making it the current message
// for Default() while it is handled. Window procedures of framework-managed
// windows (dialogs included) go through here.
LRESULT AfxCallWndProc(CWnd* object, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
