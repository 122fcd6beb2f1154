// The program's one connection to the X server, opened on first use, and the
// trap that turns X errors of a call into a failure return.
#pragma once

#include <X11/Xlib.h>

namespace lumo {

struct X11Connection {
    ::Display* display = nullptr;  // null when no display could be opened
    int screen = 0;
    ::Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    int width = 0;
    int height = 0;
};

// The connection, opened from $DISPLAY on first call; display stays null
// when there is no server, and the memory operations keep working.
X11Connection& X11();

// Called once when the connection is lost, just before the program ends
// with 0: what must still be done needs no X (the exit hook's stored seed).
// Xlib may not be called from it. Null sets none.
void SetConnectionLossHook(void (*hook)());

// True once the connection was asked for and no server answered.
bool X11DisplayMissing();
// The display the connection tries: $DISPLAY, "" when it is not set.
const char* X11DisplayTried();

// Catches the X errors raised between construction and Failed(); each
// Failed() call syncs first so errors of the calls just made are seen.
class XErrorTrap {
public:
    XErrorTrap();
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;
    bool Failed();

private:
    int (*previous_)(::Display*, XErrorEvent*);
};

}  // namespace lumo

namespace lumo {
// True when the X server is XWayland, a compositor's X server for X clients.
bool ServerIsXWayland();
// An atom by name, interned once and cached.
::Atom XAtom(const char* name);
}  // namespace lumo
