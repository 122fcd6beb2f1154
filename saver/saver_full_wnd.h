// The full-screen saver window: a top-most pop-up over the whole screen that
// ends the saver on any key, button, mouse movement or loss of activation,
// hides the pointer and refuses the screen-save and close commands.
#pragma once

#include "saver/saver_wnd.h"

class FullScreenGroup;

class CSaverFullWnd : public CSaverWnd {
public:
    CSaverFullWnd();
    ~CSaverFullWnd() override;

    BOOL CreateFullScreen();
    // One of several monitors' windows: the same window over that monitor's
    // rectangle (screen coordinates) alone, with its picture.
    BOOL CreateOnMonitor(const RECT& monitor);

    int firstMouseX = -1;
    int firstMouseY = -1;
    // The other monitors' windows of the run, when there are several.
    FullScreenGroup* group = nullptr;

protected:
    afx_msg void OnSysCommand(UINT command, LPARAM lParam);
    afx_msg void OnDestroy();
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

    DECLARE_MESSAGE_MAP()
};
