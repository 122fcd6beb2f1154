// The test's own X client.
#include "support/x11_client.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace lumo_test {

namespace {

// Watches and drives an X display from a connection of its own. Searches walk the window tree
// recursively, pixel reads turn the window's visual or colormap into 0xRRGGBB, and input goes out
// as XTest events followed by XSync. The constructor installs this handler for the whole process
// in place of Xlib's default, which would exit on an error. A window that vanishes between being
// listed and being asked about therefore just makes the call fail, and the methods turn that into
// 0, an empty list or default values.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The usual screen of 24 bits in 32-bit pixels of this machine's byte
// order: the pixels are read as they are, without a call per pixel, which
// on a 4K screen is most of a look's time.
bool IsPlain32BitRgb(const XImage* image, const Visual* visual, bool indexed) {
    // Pixels are copied as whole 32-bit words, which only works when the image's byte order is the
    // host's.
    constexpr int kHostOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
    return !indexed && image->bits_per_pixel == 32 && image->byte_order == kHostOrder &&
           visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

void CopyPlain32BitRgb(const XImage* image, int width, int height, uint32_t* pixels) {
    for (int row = 0; row < height; ++row) {
        // Rows are bytes_per_line apart, which may be more than width * 4 because of padding.
        const char* line = image->data + size_t(row) * size_t(image->bytes_per_line);
        for (int column = 0; column < width; ++column) {
            uint32_t pixel;
            std::memcpy(&pixel, line + size_t(column) * 4, sizeof pixel);
            // The top byte carries no colour and may hold anything, so it is cleared to keep
            // comparisons with 0xRRGGBB exact.
            pixels[size_t(row) * size_t(width) + size_t(column)] = pixel & 0xFFFFFFu;
        }
    }
}

bool HasClassAndName(Display* display, Window window, const std::string& resClass, const std::string& name) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return false;
    bool match = hint.res_class && resClass == hint.res_class;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    // An empty name accepts any title, so the title is fetched only when the class matches and a
    // name was given.
    if (!match || name.empty()) return match;
    XTextProperty text{};
    if (!XGetWMName(display, window, &text) || !text.value) return false;
    std::string title(reinterpret_cast<char*>(text.value), text.nitems);
    XFree(text.value);
    return title == name;
}

// Tests the window itself before its children, so a parent wins over a matching descendant. A
// window that is gone yields 0 and the search moves on to its siblings.
Window Search(Display* display, Window window, const std::string& resClass, const std::string& name) {
    if (HasClassAndName(display, window, resClass, name)) return window;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = Search(display, children[i], resClass, name);
    if (children) XFree(children);
    return found;
}

// The number of zero bits below the mask, 8 for 0xFF00. The builtin is undefined for zero, hence
// the test.
int Shift(unsigned long mask) { return mask ? __builtin_ctzl(mask) : 0; }

// Scales a channel of any width to 0..255, rounding to nearest. With mask 0xF800 the top is 31, so
// a value of 16 gives (16 * 255 + 15) / 31 = 132.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    unsigned long value = (pixel & mask) >> Shift(mask);
    unsigned long top = mask >> Shift(mask);
    return uint32_t((value * 255 + top / 2) / top);
}

}  // namespace

X11Client::X11Client() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Retries for up to three seconds, since a server just started may not accept connections yet.
    // Failing that, the process aborts, so display_ is never null in the other methods.
    while (!(display_ = XOpenDisplay(nullptr)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!display_) {
        const char* name = getenv("DISPLAY");
        fprintf(stderr, "X11Client: cannot open display %s\n", name ? name : "(unset)");
        abort();
    }
    XSetErrorHandler(IgnoreErrors);
}

X11Client::~X11Client() { XCloseDisplay(display_); }

Window X11Client::FindWindow(const std::string& resClass, const std::string& name, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The round trip brings in errors and replies for earlier requests before the tree is
        // searched.
        XSync(display_, False);
        if (Window found = Search(display_, root(), resClass, name)) return found;
        if (std::chrono::steady_clock::now() >= deadline) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

WindowGeometry X11Client::Geometry(Window window) {
    WindowGeometry geometry;
    XWindowAttributes attributes;
    // For a window that is gone the defaults come back: zero size and not viewable.
    if (!XGetWindowAttributes(display_, window, &attributes)) return geometry;
    Window child;
    // The attributes give a position relative to the parent, so the window's own origin is
    // translated to the root instead.
    XTranslateCoordinates(display_, window, root(), 0, 0, &geometry.x, &geometry.y, &child);
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    geometry.overrideRedirect = attributes.override_redirect;
    // IsViewable also needs the ancestors mapped; a mapped window inside an unmapped one does not
    // count.
    geometry.viewable = attributes.map_state == IsViewable;
    return geometry;
}

std::vector<Window> X11Client::Children(Window window) {
    Window rootReturn, parent, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;
    if (XQueryTree(display_, window, &rootReturn, &parent, &children, &count)) found.assign(children, children + count);
    if (children) XFree(children);
    return found;
}

std::vector<uint32_t> X11Client::ReadPixels(Window window, int x, int y, int width, int height) {
    // Read colours have a zero top byte, so this fill cannot equal one, and a failed read stays
    // distinguishable from black.
    std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFF000000u);
    XSync(display_, False);
    XImage* image = XGetImage(display_, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window, &attributes);
    Visual* visual = attributes.visual;
    bool indexed = visual->c_class == PseudoColor || visual->c_class == StaticColor || visual->c_class == GrayScale;
    std::vector<XColor> colors;
    if (indexed) {
        // The colours of the colormap the window shows.
        colors.resize(size_t(1) << attributes.depth);
        // At depth 8 this asks for entries 0 to 255, so a pixel value serves directly as an index
        // into colors.
        for (size_t i = 0; i < colors.size(); ++i) colors[i].pixel = i;
        XQueryColors(display_, attributes.colormap, colors.data(), int(colors.size()));
    }
    if (IsPlain32BitRgb(image, visual, indexed)) {
        CopyPlain32BitRgb(image, width, height, pixels.data());
        XDestroyImage(image);
        return pixels;
    }
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            unsigned long pixel = XGetPixel(image, column, row);
            uint32_t rgb;
            if (indexed) {
                const XColor& c = colors[pixel % colors.size()];
                // XColor channels have 16 bits; the high byte is kept, so 0xFFFF becomes 0xFF.
                rgb = uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 | uint32_t(c.blue >> 8);
            } else {
                rgb = Channel(pixel, visual->red_mask) << 16 | Channel(pixel, visual->green_mask) << 8 |
                      Channel(pixel, visual->blue_mask);
            }
            pixels[size_t(row) * size_t(width) + size_t(column)] = rgb;
        }
    }
    XDestroyImage(image);
    return pixels;
}

void X11Client::PressKey(KeySym key, const std::vector<KeySym>& held) {
    // Held keys go down in the order given and come up in reverse, enclosing the key's own press
    // and release as on a real keyboard.
    for (KeySym modifier : held) XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), True, CurrentTime);
    KeyCode code = XKeysymToKeycode(display_, key);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *it), False, CurrentTime);
    XSync(display_, False);
}

void X11Client::Click(unsigned int button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XSync(display_, False);
}

void X11Client::MovePointer(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
}

Window X11Client::CreatePlainWindow(int x, int y, int width, int height, bool overrideRedirect) {
    XSetWindowAttributes attributes{};
    // When true, a window manager leaves the window's placement and stacking alone.
    attributes.override_redirect = overrideRedirect;
    attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
    Window window = XCreateWindow(display_, root(), x, y, unsigned(width), unsigned(height), 0, CopyFromParent,
                                  InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display_, window);
    XSync(display_, False);
    return window;
}

bool X11Client::PointerInvisible() {
    XFixesCursorImage* image = XFixesGetCursorImage(display_);
    // Without an image nothing is known about the cursor, so it is not reported as invisible.
    if (!image) return false;
    bool invisible = true;
    for (size_t i = 0; i < size_t(image->width) * size_t(image->height); ++i)
        if ((image->pixels[i] >> 24) != 0) invisible = false;
    XFree(image);
    return invisible;
}

}  // namespace lumo_test
