// Off-screen drawing for the controls, with Xlib and Xft.
#include "x11_controls_paint.h"

#include "../x11/x11_connection.h"
#include "../x11/x11_palette.h"
#include "../x11/x11_pixel_format.h"
#include "../x11/x11_window_state.h"

namespace lumo {

// Every member stays zero or null when there is no display, no window record or an empty size;
// Ready() is then false and the drawing methods return at once. A new pixmap has undefined
// contents, so the caller has to fill the whole area before drawing on it.
ControlCanvas::ControlCanvas(HWND window) {
    X11Connection& x = X11();
    WindowRecord* record = FindWindowRecord(window);
    if (!x.display || !record || record->width <= 0 || record->height <= 0) return;
    window_ = record->xwindow;
    width_ = record->width;
    height_ = record->height;
    // XCreatePixmap returns an id even when the server refuses the request; the failure only
    // arrives as an X error, which is why the trap decides whether the pixmap exists.
    XErrorTrap trap;
    pixmap_ = XCreatePixmap(x.display, window_, unsigned(width_), unsigned(height_), unsigned(x.depth));
    if (trap.Failed()) {
        pixmap_ = 0;
        return;
    }
    gc_ = XCreateGC(x.display, pixmap_, 0, nullptr);
    draw_ = XftDrawCreate(x.display, pixmap_, x.visual, WindowColormap());
}

// Nothing drawn is visible until this copy runs, so the canvas has to go out of scope before the
// paint is finished.
ControlCanvas::~ControlCanvas() {
    Display* display = X11().display;
    if (!pixmap_) return;
    XErrorTrap trap;
    XCopyArea(display, pixmap_, window_, gc_, 0, 0, unsigned(width_), unsigned(height_), 0, 0);
    // The Xft drawable refers to the pixmap, so it is destroyed before the pixmap is freed.
    if (draw_) XftDrawDestroy(draw_);
    XFreeGC(display, gc_);
    XFreePixmap(display, pixmap_);
    trap.Failed();
}

unsigned long ControlCanvas::Pixel(COLORREF color) const {
    // On a palette display a pixel value is an index into the shared colours, not packed colour
    // bits.
    if (IsPaletteDisplay()) return SharedColorIndex(GetRValue(color), GetGValue(color), GetBValue(color));
    return DevicePixel(ScreenPixelFormat(), GetRValue(color), GetGValue(color), GetBValue(color));
}

void ControlCanvas::Fill(const RECT& rect, COLORREF color) {
    if (!pixmap_ || rect.right <= rect.left || rect.bottom <= rect.top) return;
    Display* display = X11().display;
    XSetForeground(display, gc_, Pixel(color));
    XFillRectangle(display, pixmap_, gc_, rect.left, rect.top, unsigned(rect.right - rect.left),
                   unsigned(rect.bottom - rect.top));
}

void ControlCanvas::Frame(const RECT& rect, COLORREF color) {
    if (!pixmap_ || rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return;
    Display* display = X11().display;
    XSetForeground(display, gc_, Pixel(color));
    XSetLineAttributes(display, gc_, 0, LineSolid, CapButt, JoinMiter);
    // XDrawRectangle covers one pixel more than the width and height it is given, hence the -1: a
    // rectangle from 0 to 10 passes 9 and touches pixels 0 to 9.
    XDrawRectangle(display, pixmap_, gc_, rect.left, rect.top, unsigned(rect.right - rect.left - 1),
                   unsigned(rect.bottom - rect.top - 1));
}

void ControlCanvas::FocusFrame(const RECT& rect) {
    if (!pixmap_ || rect.right - rect.left < 1 || rect.bottom - rect.top < 1) return;
    Display* display = X11().display;
    static const char dots[] = {1, 1};
    XSetForeground(display, gc_, Pixel(kTextColor));
    // LineOnOffDash draws only the "on" dashes, so what lies under the gaps stays visible.
    XSetLineAttributes(display, gc_, 1, LineOnOffDash, CapButt, JoinMiter);
    XSetDashes(display, gc_, 0, dots, 2);
    XDrawRectangle(display, pixmap_, gc_, rect.left, rect.top, unsigned(rect.right - rect.left - 1),
                   unsigned(rect.bottom - rect.top - 1));
    // The GC is shared by the drawing methods, so the dashes must not stay set.
    XSetLineAttributes(display, gc_, 0, LineSolid, CapButt, JoinMiter);
}

void ControlCanvas::Text(XftFont* font, int x, int y, const std::string& utf8, COLORREF color, const RECT& clip) {
    if (!draw_ || !font || utf8.empty() || clip.right <= clip.left || clip.bottom <= clip.top) return;
    XRectangle area{short(clip.left), short(clip.top), static_cast<unsigned short>(clip.right - clip.left),
                    static_cast<unsigned short>(clip.bottom - clip.top)};
    XftDrawSetClipRectangles(draw_, 0, 0, &area, 1);
    // Xft takes 16-bit channels; multiplying by 257 maps 0..255 exactly onto 0..65535, so 109
    // becomes 28013.
    XRenderColor value{uint16_t(GetRValue(color) * 257), uint16_t(GetGValue(color) * 257),
                       uint16_t(GetBValue(color) * 257), 0xFFFF};
    // Filled in by hand instead of allocated through Xft, so there is no colour to free
    // afterwards.
    XftColor xftColor{};
    xftColor.pixel = Pixel(color);
    xftColor.color = value;
    XftDrawStringUtf8(draw_, &xftColor, font, x, y, reinterpret_cast<const FcChar8*>(utf8.data()), int(utf8.size()));
    XftDrawSetClip(draw_, nullptr);
}

int TextAdvance(XftFont* font, const std::string& utf8) {
    if (!font || utf8.empty() || !X11().display) return 0;
    XGlyphInfo extents{};
    XftTextExtentsUtf8(X11().display, font, reinterpret_cast<const FcChar8*>(utf8.data()), int(utf8.size()),
                       &extents);
    // xOff is how far the pen moves, not the width of the ink, so trailing spaces count too.
    return extents.xOff;
}

}  // namespace lumo
