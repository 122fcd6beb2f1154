// The screen as the X server holds it: the default screen's size and pixel
// format, the default colormap of an 8-bit display, and the root window's
// picture, read through shared memory when the server offers it and with
// XGetImage otherwise. Every read runs under the error trap.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstring>

#include "../gdi/linux_packed_pixels.h"
#include "../gdi/linux_screen.h"
#include "x11_connection.h"
#include "x11_palette.h"
#include "../layer_state.h"

namespace lumo {

namespace {

// Bits per pixel of images of the default depth, from the server's pixmap formats.
int PixmapBitsPerPixel(::Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bitsPerPixel = depth > 16 ? 32 : depth > 8 ? 16 : 8;
    for (int i = 0; formats && i < count; ++i)
        if (formats[i].depth == depth) bitsPerPixel = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bitsPerPixel;
}

// One channel of a true-colour pixel, scaled to 8 bits.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = __builtin_ctzl(mask);
    unsigned long maximum = mask >> shift;
    unsigned long value = (pixel & mask) >> shift;
    return uint8_t((value * 255 + maximum / 2) / maximum);
}

// True when the image's rows can be copied into a device bitmap byte for byte.
bool SameLayout(const XImage& image, WORD bitsPerPixel) {
    if (image.bits_per_pixel != bitsPerPixel) return false;
    if (bitsPerPixel == 8) return image.depth == 8;
    if (image.byte_order != LSBFirst) return false;
    if (bitsPerPixel == 16) return image.red_mask == 0xF800 && image.green_mask == 0x07E0 && image.blue_mask == 0x001F;
    if (bitsPerPixel == 24 || bitsPerPixel == 32)
        return image.red_mask == 0xFF0000 && image.green_mask == 0x00FF00 && image.blue_mask == 0x0000FF;
    return false;
}

void WriteDevicePixel(uint8_t* row, int x, WORD bitsPerPixel, unsigned long pixel, const XImage& image, bool trueColor) {
    if (bitsPerPixel <= 8) {
        WritePackedIndex(row, x, bitsPerPixel, unsigned(pixel));
        return;
    }
    uint8_t red = trueColor ? Channel(pixel, image.red_mask) : 0;
    uint8_t green = trueColor ? Channel(pixel, image.green_mask) : 0;
    uint8_t blue = trueColor ? Channel(pixel, image.blue_mask) : 0;
    if (bitsPerPixel == 16) {
        unsigned packed = unsigned(red >> 3) << 11 | unsigned(green >> 2) << 5 | unsigned(blue >> 3);
        row[2 * x] = uint8_t(packed);
        row[2 * x + 1] = uint8_t(packed >> 8);
        return;
    }
    size_t bytes = bitsPerPixel / 8;
    uint8_t* out = row + size_t(x) * bytes;
    out[0] = blue;
    out[1] = green;
    out[2] = red;
    if (bytes == 4) out[3] = 0;
}

// Copies the whole image to (x, y) of the device bitmap, which holds it.
void StoreImage(XImage& image, BitmapObject& destination, int x, int y) {
    // A pixmap has no visual, so the server reports no colour masks for its
    // pixels: they are in the screen's format.
    if (image.red_mask == 0 && image.green_mask == 0 && image.blue_mask == 0) {
        image.red_mask = X11().visual->red_mask;
        image.green_mask = X11().visual->green_mask;
        image.blue_mask = X11().visual->blue_mask;
    }
    WORD bitsPerPixel = destination.bitsPerPixel;
    if (SameLayout(image, bitsPerPixel)) {
        size_t rowBytes = size_t(image.width) * size_t(bitsPerPixel / 8);
        for (int row = 0; row < image.height; ++row)
            memcpy(destination.pixels.get() + size_t(y + row) * destination.stride + size_t(x) * (bitsPerPixel / 8),
                   image.data + size_t(row) * size_t(image.bytes_per_line), rowBytes);
        return;
    }
    bool trueColor = X11().visual->c_class == TrueColor || X11().visual->c_class == DirectColor;
    for (int row = 0; row < image.height; ++row) {
        uint8_t* out = destination.pixels.get() + size_t(y + row) * destination.stride;
        for (int column = 0; column < image.width; ++column)
            WriteDevicePixel(out, x + column, bitsPerPixel, XGetPixel(&image, column, row), image, trueColor);
    }
}

// The shared-memory read: no copy through the X protocol stream. False when
// the server cannot share memory with us (a remote display, say).
bool ReadThroughSharedMemory(::Drawable source, BitmapObject& destination, int x, int y, int width, int height,
                             int sourceX, int sourceY) {
    X11Connection& x11 = X11();
    if (!XShmQueryExtension(x11.display)) return false;
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(x11.display, x11.visual, unsigned(x11.depth), ZPixmap, nullptr, &segment,
                                    unsigned(width), unsigned(height));
    if (!image) return false;
    bool read = false;
    segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height), IPC_CREAT | 0600);
    if (segment.shmid >= 0) {
        void* address = shmat(segment.shmid, nullptr, 0);
        if (address != reinterpret_cast<void*>(-1)) {
            segment.shmaddr = image->data = static_cast<char*>(address);
            segment.readOnly = False;
            XErrorTrap trap;
            bool attached = XShmAttach(x11.display, &segment) && !trap.Failed();
            if (attached) {
                read = XShmGetImage(x11.display, source, image, sourceX, sourceY, AllPlanes) && !trap.Failed();
                if (read) StoreImage(*image, destination, x, y);
                XShmDetach(x11.display, &segment);
                trap.Failed();  // syncs, so the server lets go before the segment goes
            }
            shmdt(address);
        }
        shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    image->data = nullptr;  // the segment's memory, already released
    XDestroyImage(image);
    return read;
}

bool ReadThroughGetImage(::Drawable source, BitmapObject& destination, int x, int y, int width, int height,
                         int sourceX, int sourceY) {
    X11Connection& x11 = X11();
    XErrorTrap trap;
    XImage* image = XGetImage(x11.display, source, sourceX, sourceY, unsigned(width), unsigned(height), AllPlanes,
                              ZPixmap);
    bool read = image && !trap.Failed();
    if (read) StoreImage(*image, destination, x, y);
    if (image) XDestroyImage(image);
    return read;
}

}  // namespace

bool X11ScreenFormat(ScreenFormat* format) {
    X11Connection& x11 = X11();
    if (!x11.display) return false;
    int& bitsPerPixel = Layer().pixels.pixmapBitsPerPixel;
    if (bitsPerPixel == 0) bitsPerPixel = PixmapBitsPerPixel(x11.display, x11.depth);
    format->present = true;
    format->width = x11.width;
    format->height = x11.height;
    format->bitsPerPixel = WORD(bitsPerPixel);
    return true;
}

bool X11SystemPalette(std::vector<PALETTEENTRY>* entries) {
    X11Connection& x11 = X11();
    if (!x11.display || x11.depth > 8) return false;
    // The window layer keeps the palette display's system palette (the
    // colormap our windows show, with what RealizePalette put into it).
    if (IsPaletteDisplay()) {
        const auto& system = SystemPalette();
        entries->assign(system.begin(), system.end());
        return true;
    }
    int count = x11.visual->map_entries < 256 ? x11.visual->map_entries : 256;
    std::vector<XColor> colors(size_t(count > 0 ? count : 0));
    for (size_t i = 0; i < colors.size(); ++i) colors[i].pixel = i;
    XErrorTrap trap;
    XQueryColors(x11.display, DefaultColormap(x11.display, x11.screen), colors.data(), count);
    if (trap.Failed()) return false;
    entries->clear();
    for (const XColor& color : colors)
        entries->push_back(PALETTEENTRY{uint8_t(color.red >> 8), uint8_t(color.green >> 8), uint8_t(color.blue >> 8), 0});
    return true;
}

bool X11ReadScreen(BitmapObject& destination, int x, int y, int width, int height, int sourceX, int sourceY) {
    X11Connection& x11 = X11();
    if (!x11.display) return false;
    // Only the full-screen saver reads the screen: on a palette display it
    // claims the display from here on, so the capture's colour table
    // already has the static colours.
    ClaimPrivateColormap();
    return ReadThroughSharedMemory(x11.root, destination, x, y, width, height, sourceX, sourceY) ||
           ReadThroughGetImage(x11.root, destination, x, y, width, height, sourceX, sourceY);
}

bool X11ReadDrawable(::Drawable source, BitmapObject& destination, int width, int height) {
    if (!X11().display || width > destination.width || height > destination.height) return false;
    return ReadThroughSharedMemory(source, destination, 0, 0, width, height, 0, 0) ||
           ReadThroughGetImage(source, destination, 0, 0, width, height, 0, 0);
}

}  // namespace lumo
