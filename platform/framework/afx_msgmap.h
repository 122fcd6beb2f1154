// Message maps. Each entry only dispatches: a "cracker" unpacks wParam and
// lParam into the typed handler of the class that declared the map. A window
// looks a message up in its own map, then in its base class's map.
#pragma once

#include "../win32.h"

class CWnd;

struct AFX_MSGMAP_ENTRY {
    UINT message;  // 0 ends the table
    UINT id;       // WM_COMMAND: the control id; otherwise unused
    LRESULT (*dispatch)(CWnd* window, WPARAM wParam, LPARAM lParam);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*baseMap)();
    const AFX_MSGMAP_ENTRY* entries;
};

#define afx_msg

#define DECLARE_MESSAGE_MAP()                         \
protected:                                            \
    static const AFX_MSGMAP* GetThisMessageMap();     \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }       \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                       \
        using ThisClass [[maybe_unused]] = theClass; /* unused by an empty map */          \
        typedef baseClass TheBaseClass;                                                      \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                  \
    { 0, 0, nullptr }                                                      \
    }                                                                      \
    ;                                                                      \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &messageMap;                                                    \
    }

#define AFX_CRACK(msg, body) \
    {msg, 0, [](CWnd* w, WPARAM wParam, LPARAM lParam) -> LRESULT { \
        ThisClass* self = static_cast<ThisClass*>(w);               \
        (void)self; (void)wParam; (void)lParam;                      \
        body                                                         \
    }},

// void OnPaint()
#define ON_WM_PAINT() AFX_CRACK(WM_PAINT, self->OnPaint(); return 0;)
// void OnTimer(UINT_PTR nIDEvent)
#define ON_WM_TIMER() AFX_CRACK(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam)); return 0;)
// int OnCreate(LPCREATESTRUCT lpCreateStruct)
#define ON_WM_CREATE() \
    AFX_CRACK(WM_CREATE, return self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)) == -1 ? -1 : 0;)
// void OnClose()
#define ON_WM_CLOSE() AFX_CRACK(WM_CLOSE, self->OnClose(); return 0;)
// void OnSize(UINT nType, int cx, int cy)
#define ON_WM_SIZE() \
    AFX_CRACK(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), int(LOWORD(lParam)), int(HIWORD(lParam))); return 0;)
// void OnDestroy()
#define ON_WM_DESTROY() AFX_CRACK(WM_DESTROY, self->OnDestroy(); return 0;)
// void OnNcDestroy()
#define ON_WM_NCDESTROY() AFX_CRACK(WM_NCDESTROY, self->OnNcDestroy(); return 0;)
// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND() AFX_CRACK(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(wParam), lParam); return 0;)
// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
#define ON_WM_SETCURSOR()                                                                              \
    AFX_CRACK(WM_SETCURSOR, return self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), \
                                                     LOWORD(lParam), HIWORD(lParam));)
// BOOL OnNcActivate(BOOL bActive)
#define ON_WM_NCACTIVATE() AFX_CRACK(WM_NCACTIVATE, return self->OnNcActivate(static_cast<BOOL>(wParam));)
// void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
#define ON_WM_ACTIVATE()                                                                             \
    AFX_CRACK(WM_ACTIVATE, self->OnActivate(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), \
                                            HIWORD(wParam) != 0); return 0;)
// void OnActivateApp(BOOL bActive, DWORD dwThreadID)
#define ON_WM_ACTIVATEAPP() \
    AFX_CRACK(WM_ACTIVATEAPP, self->OnActivateApp(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam)); return 0;)
// void OnMouseMove(UINT nFlags, CPoint point), and the button presses alike
#define AFX_CRACK_MOUSE(msg, handler) \
    AFX_CRACK(msg, self->handler(static_cast<UINT>(wParam), CPoint(lParam)); return 0;)
#define ON_WM_MOUSEMOVE() AFX_CRACK_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_CRACK_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_MBUTTONDOWN() AFX_CRACK_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_RBUTTONDOWN() AFX_CRACK_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
// void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags), and OnSysKeyDown alike
#define AFX_CRACK_KEY(msg, handler)                                                                    \
    AFX_CRACK(msg, self->handler(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;)
#define ON_WM_KEYDOWN() AFX_CRACK_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_SYSKEYDOWN() AFX_CRACK_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
// void memberFxn(), for WM_COMMAND from control or menu item id (clicks and
// accelerators only; other notification codes go to default processing)
#define ON_COMMAND(id, memberFxn)                                              \
    {WM_COMMAND, static_cast<UINT>(id), [](CWnd* w, WPARAM, LPARAM) -> LRESULT { \
         static_cast<ThisClass*>(w)->memberFxn();                             \
         return 0;                                                            \
     }},
