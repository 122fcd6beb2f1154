// A second X client for tests: it looks at windows the way another program
// or the user would: finds them by WM_CLASS or WM_NAME, reads their pixels
// and geometry, and sends keys, clicks and motion through XTest.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumo_test {

struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;  // in root coordinates
    bool overrideRedirect = false;
    bool viewable = false;
};

class X11Client {
public:
    X11Client();  // connects to $DISPLAY
    ~X11Client();
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    Display* display() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }

    // The first window (depth first from the root) with this WM_CLASS class
    // and, when given, this WM_NAME; waits up to timeoutMs. 0 when none.
    Window FindWindow(const std::string& resClass, const std::string& name = "", int timeoutMs = 2000);
    WindowGeometry Geometry(Window window);
    // A window's children, bottom to top; none when it is gone.
    std::vector<Window> Children(Window window);
    // The stacking order of the root's children, bottom to top.
    std::vector<Window> Stacking() { return Children(root()); }

    // Pixels as 0xRRGGBB, row by row, read back with XGetImage.
    std::vector<uint32_t> ReadPixels(Window window, int x, int y, int width, int height);
    uint32_t ReadPixel(Window window, int x, int y) { return ReadPixels(window, x, y, 1, 1)[0]; }

    // Synthetic input through XTest; each call flushes and syncs.
    void PressKey(KeySym key, const std::vector<KeySym>& held = {});
    void Click(unsigned int button);
    void MovePointer(int x, int y);

    // A plain window of this client (a preview host, or a window to steal the focus).
    Window CreatePlainWindow(int x, int y, int width, int height, bool overrideRedirect = false);
    void Sync() { XSync(display_, False); }
    // True when the pointer's current cursor image shows no pixel (XFixes).
    bool PointerInvisible();

private:
    Display* display_ = nullptr;
};

}  // namespace lumo_test
