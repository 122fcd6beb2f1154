// The windows of one full-screen run on several monitors.
#include "saver/full_screen_group.h"

#include <algorithm>

#include "saver/saver_full_wnd.h"

// Links windows and group both ways through borrowed pointers, so that one window's end can reach
// its siblings.
void FullScreenGroup::Add(CSaverFullWnd* window) {
    members_.push_back(window);
    window->group = this;
}

void FullScreenGroup::Remove(CSaverFullWnd* window) {
    members_.erase(std::remove(members_.begin(), members_.end(), window), members_.end());
    if (window->group == this) window->group = nullptr;
}

bool FullScreenGroup::Contains(const CWnd* window) const {
    return window && std::find(members_.begin(), members_.end(), window) != members_.end();
}

void FullScreenGroup::DestroyAll() {
    while (!members_.empty()) {
        CSaverFullWnd* window = members_.back();
        // Clears the window's `group` first, so its OnDestroy does not start this loop again; it
        // also guarantees the list shrinks.
        Remove(window);
        if (window->GetSafeHwnd()) window->DestroyWindow();
    }
}
