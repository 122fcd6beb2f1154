// CGdiObject and CPalette, owners of one GDI handle each; CDC and CPaintDC,
// a device context and the one a paint handler draws on.
#include <memory>
#include <unordered_map>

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

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object) return FALSE;
    DeleteObject();
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    HGDIOBJ object = Detach();
    return ::DeleteObject(object);
}

namespace {

// Wrappers for palettes the framework does not own; they only ever detach.
class TemporaryPalettes {
public:
    ~TemporaryPalettes() {
        for (auto& entry : wrappers_) entry.second->Detach();
    }
    CPalette* For(HPALETTE palette) {
        std::unique_ptr<CPalette>& wrapper = wrappers_[palette];
        if (!wrapper) {
            wrapper = std::make_unique<CPalette>();
            wrapper->m_hObject = palette;
        }
        return wrapper.get();
    }

private:
    std::unordered_map<HPALETTE, std::unique_ptr<CPalette>> wrappers_;
};

}  // namespace

CPalette* CPalette::FromHandle(HPALETTE palette) {
    if (!palette) return nullptr;
    static TemporaryPalettes temporaries;
    return temporaries.For(palette);
}
