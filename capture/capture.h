// Desktop capture: a rectangle of the screen copied into a device bitmap and
// converted, with a snapshot of the system palette, into a packed DIB (one
// moveable memory block holding the header, the colour table and the pixel
// rows, bottom row first). Nothing outlives a call but the returned block,
// which the caller owns and frees.
#pragma once

#include <cstdint>

#include "platform/framework/afx.h"
#include "platform/win32.h"

// The on-screen part of `rect` as an unlocked packed DIB block, or null.
HGLOBAL CaptureScreenToDib(const RECT& rect);

// The same for a rectangle anywhere on the virtual screen, which holds
// every monitor (the screen above is the primary monitor's).
HGLOBAL CaptureMonitorToDib(const RECT& rect);

// The picture a host offers for its window (platform/saver_host.h), width x
// height, as an unlocked packed DIB block made by the same rules, or null.
HGLOBAL CaptureHostPictureToDib(HWND host, int width, int height);

// A device bitmap in the screen's format holding the on-screen part of
// `rect`, or null when that part is empty or cannot be read.
HBITMAP GrabScreenRect(const RECT& rect);
// The same on the virtual screen.
HBITMAP GrabVirtualScreenRect(const RECT& rect);

// A palette object holding the system palette of an 8-bit (or shallower)
// display, or null: deeper displays have no palette worth reading.
CPalette* SnapshotSystemPalette();

// A packed DIB block made from a device bitmap and read with `palette`
// (null: the default palette), or null.
HGLOBAL PackBitmapAsDib(HBITMAP bitmap, CPalette* palette);

// 2 to the power of planes times bits per pixel of a context; saturates
// rather than overflows for absurd depths.
uint64_t ScreenColorCount(HDC dc);

// Colour-table entries of a packed DIB's header (40-byte info header or
// 12-byte core header) and the size of that table in bytes.
WORD PackedDibColorCount(const BITMAPINFOHEADER* header);
WORD PackedDibColorTableBytes(const BITMAPINFOHEADER* header);
