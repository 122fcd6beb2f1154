// Runs in a window another client owns (the screen-saver daemon's, its
// settings program's preview, or the root window): the request from the
// command line, the picture the daemon's image helper makes for the window,
// and a child window that follows its host and leaves all input to it.
#include "x11_saver_host.h"

#include <X11/Xlib.h>

#include <cstdio>

#include "../../saver_host.h"
#include "../base/linux_helper_run.h"
#include "../base/linux_stop_signals.h"
#include "../gdi/linux_screen.h"
#include "x11_connection.h"
#include "x11_window_state.h"

using namespace lumo;

namespace {

// The helper honours the user's choices in ~/.xscreensaver (desktop
// snapshots only when grabDesktopImages allows, pictures from a folder,
// colour bars otherwise). It is on $PATH when the daemon runs us.
constexpr char kImageHelper[] = "xscreensaver-getimage";
const std::vector<std::string> kImageHelperFolders = {"/usr/libexec/xscreensaver", "/usr/lib/xscreensaver",
                                                      "/usr/local/libexec/xscreensaver"};
// Loading a large picture from disk takes a moment; past this the run goes
// on over black rather than keep the screen blank.
constexpr int kImageHelperTimeoutMs = 5000;

struct HostRequest {
    bool hosted = false;
    bool rootWindow = false;
    unsigned long windowId = 0;
    int characterCount = -1;
    int characterScale = 0;
};

HostRequest& Request() {
    static HostRequest request;
    return request;
}

std::string HexId(unsigned long id) {
    char text[32];
    snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// A pixmap of the host's size and depth, cleared to black, so whatever the
// helper leaves undrawn (a letterboxed picture) is black too.
Pixmap ClearedPixmap(::Window host, int width, int height, int depth) {
    Display* display = X11().display;
    XErrorTrap trap;
    Pixmap pixmap = XCreatePixmap(display, host, unsigned(width), unsigned(height), unsigned(depth));
    if (trap.Failed()) return 0;
    XGCValues values{};
    values.foreground = BlackPixel(display, X11().screen);
    GC gc = XCreateGC(display, pixmap, GCForeground, &values);
    XFillRectangle(display, pixmap, gc, 0, 0, unsigned(width), unsigned(height));
    XFreeGC(display, gc);
    if (trap.Failed()) {
        XFreePixmap(display, pixmap);
        return 0;
    }
    return pixmap;
}

HBITMAP BlankScreenBitmap(int width, int height) {
    return CreateBitmap(width, height, 1, CurrentScreen().bitsPerPixel, nullptr);
}

}  // namespace

namespace lumo {

void RequestHackRun(const HackOptions& options) {
    HostRequest& request = Request();
    request.characterCount = options.characterCount;
    request.characterScale = options.characterScale;
    request.hosted = options.target != HackOptions::Target::FullScreen;
    request.rootWindow = options.target == HackOptions::Target::Root;
    request.windowId = options.windowId;
}

}  // namespace lumo

bool SaverHostRequested(SaverHostRequest* request) {
    const HostRequest& asked = Request();
    if (!asked.hosted || !request) return false;
    unsigned long id = asked.rootWindow ? X11().root : asked.windowId;
    request->window = reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
    request->characterCount = asked.characterCount;
    return true;
}

int SaverRequestedCharacterCount() { return Request().characterCount; }

int SaverRequestedCharacterScale() { return Request().characterScale; }

HBITMAP GrabHostPicture(HWND host, int width, int height) {
    X11Connection& x = X11();
    ::Window window = XWindowOfHandle(host);
    if (!x.display || !window || width <= 0 || height <= 0) return nullptr;
    // A 256-colour screen shows the teal field whatever the picture: no
    // need to wait for one.
    if (IsPaletteScreen(CurrentScreen())) return BlankScreenBitmap(width, height);
    XWindowAttributes attributes{};
    {
        XErrorTrap trap;
        if (!XGetWindowAttributes(x.display, window, &attributes) || trap.Failed()) return nullptr;
    }
    // A host of another depth draws pixels we cannot read as the screen's.
    if (attributes.depth != x.depth) return nullptr;
    Pixmap pixmap = ClearedPixmap(window, width, height, attributes.depth);
    if (!pixmap) return nullptr;

    // A stop signal during the wait ends it at once; the message loop then
    // finds the signal still pending and ends the program.
    HelperResult result = RunHelper(kImageHelper, {HexId(window), HexId(pixmap)}, kImageHelperFolders,
                                    kImageHelperTimeoutMs, SignalPipeFd());
    HBITMAP bitmap = nullptr;
    if (result == HelperResult::Succeeded) {
        bitmap = BlankScreenBitmap(width, height);
        BitmapObject* pixels = FindBitmap(bitmap);
        if (!pixels || !X11ReadDrawable(pixmap, *pixels, width, height)) {
            DeleteObject(bitmap);
            bitmap = nullptr;
        }
    }
    XErrorTrap trap;
    XFreePixmap(x.display, pixmap);
    trap.Failed();
    return bitmap;
}

void FollowHostWindow(HWND child) {
    WindowRecord* window = FindWindowRecord(child);
    if (!window || window->kind != WindowKind::ForeignChild) return;
    window->followsHost = true;
    Display* display = X11().display;
    XErrorTrap trap;
    // Keys, buttons and motion then reach the host as if we were not there.
    XSelectInput(display, window->xwindow, ExposureMask | StructureNotifyMask);
    if (window->parentX == X11().root) {
        // On the bare root we are the desktop's background: no window
        // manager frames us, and every window stays above.
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        XChangeWindowAttributes(display, window->xwindow, CWOverrideRedirect, &attributes);
        XLowerWindow(display, window->xwindow);
    }
    trap.Failed();
    RECT host{};
    if (GetClientRect(window->parent, &host) && (host.right != window->width || host.bottom != window->height))
        MoveWindow(child, 0, 0, host.right, host.bottom, TRUE);
}
