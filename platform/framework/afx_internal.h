// The framework's own helpers, shared by its files and its tests; not for
// the saver's code.
#pragma once

#include <string>

#include "afx.h"

namespace lumo {

// The objects bound to window handles. A window is bound from its first
// message (the object being created is pending until then) until its
// WM_NCDESTROY has been handled.
CWnd* PermanentWindow(HWND window);
void BindPermanentWindow(HWND window, CWnd* object);
void UnbindPermanentWindow(HWND window);
// Whether the object is still bound to some window; compares pointers only,
// so it is safe to ask about an object that may have been deleted.
bool IsBoundObject(const CWnd* object);
// Keeps a wrapper for a window that has no object, until the program ends.
CWnd* ForeignWrapper(HWND window);

// The object whose CreateEx is under way on this thread, bound to the
// first unknown window that receives a message.
void SetPendingWindow(CWnd* object);
CWnd* TakePendingWindow();

// The application title taken from the executable's path: its base name
// without the extension.
std::string AppTitleFromModulePath(const char* path);

// The target's message box for UTF-8 texts (Windows: UTF-16 underneath).
int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace lumo
