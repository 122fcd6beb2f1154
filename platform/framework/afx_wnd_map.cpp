// Which framework object belongs to which window handle.
#include <memory>
#include <unordered_map>

#include "afx_internal.h"

namespace lumo {

namespace {

// Maps window handles to the objects bound to them, owning neither, and separately owns one
// wrapper for each foreign handle asked about. The pending slot is per thread, and taking it
// empties it, so an object set once is handed out at most once.
std::unordered_map<HWND, CWnd*>& PermanentMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

thread_local CWnd* pendingWindow = nullptr;

}  // namespace

CWnd* PermanentWindow(HWND window) {
    if (!window) return nullptr;
    auto found = PermanentMap().find(window);
    return found == PermanentMap().end() ? nullptr : found->second;
}

void BindPermanentWindow(HWND window, CWnd* object) { PermanentMap()[window] = object; }

void UnbindPermanentWindow(HWND window) { PermanentMap().erase(window); }

bool IsBoundObject(const CWnd* object) {
    // The map is keyed by handle, so finding an object means scanning its values.
    for (const auto& entry : PermanentMap())
        if (entry.second == object) return true;
    return false;
}

CWnd* ForeignWrapper(HWND window) {
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> wrappers;
    std::unique_ptr<CWnd>& wrapper = wrappers[window];
    if (!wrapper) wrapper = std::make_unique<CWnd>();
    return wrapper.get();
}

void SetPendingWindow(CWnd* object) { pendingWindow = object; }

CWnd* TakePendingWindow() {
    CWnd* object = pendingWindow;
    pendingWindow = nullptr;
    return object;
}

}  // namespace lumo
