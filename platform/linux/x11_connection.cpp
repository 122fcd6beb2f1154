// Opening the X connection and trapping X errors. An error never ends the
// program: the default Xlib handler would exit, ours only records it.
#include "x11_connection.h"

namespace lumo {

namespace {

int trappedErrors = 0;

int RecordError(::Display*, XErrorEvent*) {
    ++trappedErrors;
    return 0;
}

// Errors outside any trap (a window destroyed behind our back, say) are
// ignored as well; Windows reports such failures through return values only.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

}  // namespace

X11Connection& X11() {
    static X11Connection connection;
    static bool opened = false;
    if (!opened) {
        opened = true;
        XSetErrorHandler(IgnoreError);
        connection.display = XOpenDisplay(nullptr);
        if (connection.display) {
            connection.screen = DefaultScreen(connection.display);
            connection.root = RootWindow(connection.display, connection.screen);
            connection.visual = DefaultVisual(connection.display, connection.screen);
            connection.depth = DefaultDepth(connection.display, connection.screen);
            connection.width = DisplayWidth(connection.display, connection.screen);
            connection.height = DisplayHeight(connection.display, connection.screen);
        }
    }
    return connection;
}

XErrorTrap::XErrorTrap() {
    if (X11().display) XSync(X11().display, False);
    trappedErrors = 0;
    previous_ = XSetErrorHandler(RecordError);
}

XErrorTrap::~XErrorTrap() {
    if (X11().display) XSync(X11().display, False);
    XSetErrorHandler(previous_);
}

bool XErrorTrap::Failed() {
    if (X11().display) XSync(X11().display, False);
    return trappedErrors != 0;
}

}  // namespace lumo
