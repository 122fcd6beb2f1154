// CDC and CPaintDC: a device context, and the one a paint handler draws on.
#include "afx_internal.h"

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
    HPALETTE selected = palette ? static_cast<HPALETTE>(palette->m_hObject) : nullptr;
    return CPalette::FromHandle(::SelectPalette(m_hDC, selected, forceBackground));
}

UINT CDC::RealizePalette() { return ::RealizePalette(m_hDC); }

int CDC::SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }

CPaintDC::CPaintDC(CWnd* window) : m_ps(), window_(window ? window->GetSafeHwnd() : nullptr) {
    m_hDC = ::BeginPaint(window_, &m_ps);
}

CPaintDC::~CPaintDC() {
    ::EndPaint(window_, &m_ps);
    m_hDC = nullptr;
}
