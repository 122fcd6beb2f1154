// The X server's own screen saver, treated as Windows treats its idle-time
// screen saver: just before it would start, the active window is sent
// WM_SYSCOMMAND(SC_SCREENSAVE). A window that refuses the command (it never
// reaches DefWindowProc, as the full-screen saver's does not) holds the
// server's saver off: its idle time is reset, the way input would reset it.
// The server's settings are never changed, so there is nothing to restore.
#include <X11/extensions/scrnsaver.h>

#include "x11_connection.h"
#include "x11_window_state.h"
#include "../layer_state.h"

using namespace lumo;

namespace {

// How long before the server's timeout the active window is asked.
constexpr uint64_t kAskLeadMicros = 500'000;
// With the server's saver turned off (xset s off) it may be turned on at
// any time; it is looked at again this often.
constexpr uint64_t kRecheckMicros = 5'000'000;

using Watch = ServerSaverWatch;

Watch& TheWatch() { return Layer().serverSaver; }

bool Available() {
    Watch& watch = TheWatch();
    if (watch.probed) return watch.available;
    watch.probed = true;
    Display* display = X11().display;
    int errorBase = 0;
    if (!display || !XScreenSaverQueryExtension(display, &watch.eventBase, &errorBase)) return false;
    // The notify event catches a start the look ahead missed (a long stall).
    XScreenSaverSelectInput(display, X11().root, ScreenSaverNotifyMask);
    watch.available = true;
    return true;
}

// True when the active window refuses to let a screen saver start.
bool ActiveWindowRefuses() {
    WindowRecord* active = FindWindowRecord(Windows().active);
    if (!active) return false;
    Watch& watch = TheWatch();
    watch.accepted = false;
    SendToWindow(*active, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    return !watch.accepted;
}

// Asks once per idle period; a refusal resets the server's idle time (and
// ends the saver if it has already started).
void AskOnce(uint64_t now, uint64_t nextLook) {
    Watch& watch = TheWatch();
    watch.due = now + nextLook;
    if (watch.asked) return;
    watch.asked = true;
    if (!ActiveWindowRefuses()) return;
    XResetScreenSaver(X11().display);
    watch.asked = false;
    watch.due = now;  // the idle period starts again: look at it at once
}

}  // namespace

namespace lumo {

void WatchServerSaver() {
    Watch& watch = TheWatch();
    uint64_t now = MonotonicMicros();
    if (now < watch.due || !Available()) return;
    XScreenSaverInfo info{};
    if (!XScreenSaverQueryInfo(X11().display, X11().root, &info)) {
        watch.due = now + kRecheckMicros;
        return;
    }
    uint64_t untilStart = uint64_t(info.til_or_since) * 1000;
    if (info.state == ScreenSaverOn) {
        AskOnce(now, kRecheckMicros);
    } else if (info.state == ScreenSaverOff && untilStart <= kAskLeadMicros) {
        AskOnce(now, untilStart + kAskLeadMicros);
    } else {
        // Disabled, or a new idle period with time to spare.
        watch.asked = false;
        watch.due = now + (info.state == ScreenSaverOff ? untilStart - kAskLeadMicros : kRecheckMicros);
    }
}

bool NextServerSaverLook(uint64_t* due) {
    if (!TheWatch().available) return false;
    *due = TheWatch().due;
    return true;
}

void NoteScreenSaveAccepted() { TheWatch().accepted = true; }

bool NoteServerSaverEvent(const XEvent& event) {
    Watch& watch = TheWatch();
    if (!watch.available || event.type != watch.eventBase + ScreenSaverNotify) return false;
    // Looked at on the next pass of the queue.
    watch.due = 0;
    return true;
}

}  // namespace lumo
