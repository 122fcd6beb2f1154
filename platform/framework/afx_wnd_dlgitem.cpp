// CWnd::GetDlgItem, apart from the other wrappers because it needs the
// dialog manager.
#include "afx_internal.h"

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
