// CGdiObject and CPalette: owners of one GDI handle each.
#include <memory>
#include <unordered_map>

#include "afx.h"

// Keeps at most one GDI handle per object and deletes it when the object dies or takes another
// handle; Detach gives the handle up undeleted. Palettes owned elsewhere get one cached wrapper
// per handle, emptied before it is destroyed so that the palette survives.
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
    // Detach clears the member first, so a repeated call finds null and returns FALSE instead of
    // deleting twice.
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
