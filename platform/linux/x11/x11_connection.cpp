// Opening the X connection and trapping X errors. An error never ends the
// program: the default Xlib handler would exit, ours only records it.
#include "x11_connection.h"

#include <X11/extensions/Xrandr.h>
#include <X11/extensions/Xrender.h>

#include <csignal>
#include <string_view>
#include <unistd.h>

#include "../base/linux_backend.h"
#include "../layer_state.h"

namespace lumo {

namespace {

int RecordError(::Display*, XErrorEvent*) {
    ++Layer().trappedErrors;
    return 0;
}

// Errors outside any trap (a window destroyed behind our back, say) are
// ignored as well; Windows reports such failures through return values only.
int IgnoreError(::Display*, XErrorEvent*) { return 0; }

bool OutputsNamedByXWayland(::Display* display) {
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return false;
    XErrorTrap trap;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    bool named = false;
    for (int i = 0; resources && i < resources->noutput && !named; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        named = output && output->name && std::string_view(output->name).rfind("XWAYLAND", 0) == 0;
        if (output) XRRFreeOutputInfo(output);
    }
    if (resources) XRRFreeScreenResources(resources);
    trap.Failed();
    return named;
}

// Belongs to the process, as the signal pipe does: a reset of the layer keeps it.
void (*connectionLossHook)() = nullptr;

// The server went away or the connection broke: nothing can be drawn or
// read any more, so the program ends at once, quietly and successfully, as a
// saver whose session ended should, once the hook has done what needs no X.
// Xlib must not be called again here; should the hook do so, Xlib comes
// back here and the program ends without it.
int EndOnConnectionLoss(::Display*) {
    void (*hook)() = connectionLossHook;
    connectionLossHook = nullptr;
    if (hook) hook();
    _exit(0);
}

// Xlib runs the close hooks of a display newest first, and Xft, closing
// its fonts in its hook, frees their glyph sets through Render. When Xft
// came first, Render's hook has already run by then, and Render quietly
// makes a record for the closing display that nothing ever frees: a later
// connection at the same address inherits it, sends requests with a stale
// opcode and hangs or aborts in Xlib. Render registered first closes last.
void HookRenderBeforeXft(::Display* display) {
    int eventBase = 0, errorBase = 0;
    XRenderQueryExtension(display, &eventBase, &errorBase);
}

}  // namespace

void SetConnectionLossHook(void (*hook)()) { connectionLossHook = hook; }

X11Connection& X11() {
    LayerState& layer = Layer();
    X11Connection& connection = layer.x11;
    if (!layer.x11Opened) {
        layer.x11Opened = true;
        // A run on Wayland has no X connection at all, not even to XWayland.
        if (OnWayland()) return connection;
        // A write to a server that has gone away must fail with EPIPE and reach
        // the I/O error handler, not kill the program with SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
        XSetErrorHandler(IgnoreError);
        XSetIOErrorHandler(EndOnConnectionLoss);
        connection.display = KeptDisplay();
        if (!connection.display) connection.display = XOpenDisplay(nullptr);
        if (connection.display) {
            connection.screen = DefaultScreen(connection.display);
            connection.root = RootWindow(connection.display, connection.screen);
            connection.visual = DefaultVisual(connection.display, connection.screen);
            connection.depth = DefaultDepth(connection.display, connection.screen);
            connection.width = DisplayWidth(connection.display, connection.screen);
            connection.height = DisplayHeight(connection.display, connection.screen);
            HookRenderBeforeXft(connection.display);
        }
    }
    return connection;
}

bool X11DisplayMissing() { return !OnWayland() && Layer().x11Opened && !Layer().x11.display; }

const char* X11DisplayTried() { return XDisplayName(nullptr); }

XErrorTrap::XErrorTrap() {
    if (X11().display) XSync(X11().display, False);
    Layer().trappedErrors = 0;
    previous_ = XSetErrorHandler(RecordError);
}

XErrorTrap::~XErrorTrap() {
    if (X11().display) XSync(X11().display, False);
    XSetErrorHandler(previous_);
}

bool XErrorTrap::Failed() {
    if (X11().display) XSync(X11().display, False);
    return Layer().trappedErrors != 0;
}

}  // namespace lumo

#include <string>
#include <unordered_map>

namespace lumo {

bool ServerIsXWayland() {
    ::Display* display = X11().display;
    if (!display) return false;
    int opcode = 0, eventBase = 0, errorBase = 0;
    if (XQueryExtension(display, "XWAYLAND", &opcode, &eventBase, &errorBase)) return true;
    // Servers before the extension mark themselves only by their outputs' names.
    return OutputsNamedByXWayland(display);
}

::Atom XAtom(const char* name) {
    std::unordered_map<std::string, ::Atom>& cache = Layer().atoms;
    auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    if (!X11().display) return None;
    ::Atom atom = XInternAtom(X11().display, name, False);
    cache.emplace(name, atom);
    return atom;
}

}  // namespace lumo
