// The screen as the capture operations see it: its size and pixel format, its
// system palette, the colours behind the pixel values of indexed device
// bitmaps, and reading a rectangle of its picture into a device bitmap. The
// picture is the X server's root window, or in tests a device bitmap that
// stands in for the screen.
//
// Device bitmaps (CreateCompatibleBitmap, CreateBitmap) store rows top-down,
// padded to 4 bytes: 32 bits per pixel as blue, green, red, unused; 24 as
// blue, green, red; 16 as 5-6-5 red, green, blue in a little-endian word;
// 8, 4 and 1 as indices (packed from the high bit) into the device's colours.
#pragma once

#include <vector>

#include "linux_gdi_state.h"

namespace lumo {
// A device bitmap that tests put in the place of the screen, with the
// system palette it shows.
struct SimulatedScreen {
    HBITMAP picture = nullptr;
    std::vector<PALETTEENTRY> systemPalette;
};
}  // namespace lumo

namespace lumo {

struct ScreenFormat {
    bool present = false;    // false when there is no display to read
    LONG width = 0;
    LONG height = 0;
    WORD bitsPerPixel = 32;  // of the screen's device bitmaps; a headless screen counts as true colour
};

ScreenFormat CurrentScreen();

// True when the screen is a palette device (8 bits per pixel or fewer).
inline bool IsPaletteScreen(const ScreenFormat& screen) { return screen.bitsPerPixel <= 8; }

// The system palette of a palette screen, one entry per pixel value; empty
// on a true-colour screen.
std::vector<PALETTEENTRY> SystemPaletteEntries();

// The colours the pixel values of an indexed device bitmap stand for: black
// and white at 1 bit, the 16 standard colours at 4 bits, the system palette
// (or the static colours when the screen has none) at 8 bits.
std::vector<RGBQUAD> DeviceColorTable(WORD bitsPerPixel);

// The 16 colours of a 4-bit device, in their standard order.
extern const PALETTEENTRY kStandard16Colors[16];

// Copies width x height screen pixels from (sourceX, sourceY) to (x, y) of a
// device bitmap in the screen's format, clipped to the screen and to the
// bitmap. False when the screen cannot be read.
bool ReadScreen(BitmapObject& destination, int x, int y, int width, int height, int sourceX, int sourceY);

// Test support: a device bitmap stands in for the screen (its size and
// format); an indexed one takes `systemPalette` as the system palette (the
// device colours of its depth when empty). A null bitmap restores the real
// screen. The bitmap must outlive the simulation.
void SimulateScreenForTest(HBITMAP picture, const std::vector<PALETTEENTRY>& systemPalette = {});

// The X server's side (x11_capture.cpp). Each returns false when no display is open.
bool X11ScreenFormat(ScreenFormat* format);
bool X11SystemPalette(std::vector<PALETTEENTRY>* entries);
// The rectangle lies on both the screen and the bitmap.
bool X11ReadScreen(BitmapObject& destination, int x, int y, int width, int height, int sourceX, int sourceY);
// Copies the top-left width x height pixels of a window or pixmap of the
// screen's depth into (0, 0) of a device bitmap in the screen's format.
bool X11ReadDrawable(unsigned long drawable, BitmapObject& destination, int width, int height);

}  // namespace lumo
