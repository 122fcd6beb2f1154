// The Wayland side of the window system, as the rest of the layer sees it:
// the same window records, queue, timers and paints as over X, with a layer
// surface of the compositor behind each top-level window, one per output.
// Only the calls below cross over; everything else (messages, timers,
// update regions, activation) is the layer's own and shared with X.
//
// A build without the Wayland development files has the same calls
// (absent/wl_absent.cpp), where the compositor is never reachable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../../subset/win32_subset.h"

namespace lumo {

struct WindowRecord;
struct BitmapObject;
struct ScreenFormat;

// True when this program was built with its Wayland backend.
bool WaylandBuilt();

enum class WaylandProbe {
    Ready,         // connected; the compositor offers the layer shell
    NoCompositor,  // no $WAYLAND_DISPLAY, or nothing answers there
    NoLayerShell,  // connected, but no zwlr_layer_shell_v1 (GNOME's compositor)
};

// Connects to the compositor once and learns its globals and outputs; a
// connection without the layer shell is closed again.
WaylandProbe ConnectWayland();
// Closes the connection and forgets every output and surface.
void ReleaseWayland();

// The outputs, side by side from the left in the order the compositor
// announced them, each its own size in its own pixels, with its physical
// size (0 when it is not known). The first is the primary screen.
struct WaylandMonitor {
    RECT rect;
    int widthMm;
    int heightMm;
};
std::vector<WaylandMonitor> WaylandMonitors();

// A top-level window's surface on the output its rectangle starts on; false
// when there is no such output or the surface cannot be made.
bool CreateWaylandSurface(WindowRecord& window);
// The first commit; waits for the compositor's first configure.
void ShowWaylandSurface(WindowRecord& window);
void DestroyWaylandSurface(WindowRecord& window);

// Painting: a place in the buffer being drawn for rect (client pixels, four
// bytes a pixel, blue, green, red, unused), or null when no buffer can be
// had. The rectangles handed out are sent to the compositor as the changed
// area of the next frame by PresentWaylandFrame.
uint8_t* WaylandDrawArea(WindowRecord& window, const RECT& rect, size_t* stride);
void PresentWaylandFrame(WindowRecord& window);

// The queue: the connection's descriptor (-1 without one), whether events
// wait to be dispatched (after sending what is buffered), and dispatching
// them, reading the connection first when asked. A lost connection ends
// every window, so the program exits as after a close.
int WaylandConnectionFd();
bool WaylandEventsWaiting();
// True for a frame's period after a frame was committed, while what comes
// is the compositor's release of a buffer, whose reading can wait for the
// next tick; `until` is when the connection is to be watched again. Input
// that comes meanwhile is read within that period.
bool WaylandFrameJustSent(uint64_t* until);
void ProcessPendingWaylandEvents(bool readConnection);

// The screen for capture: all outputs side by side, 32 bits per pixel; a
// read copies each output's picture (one screencopy per output and read)
// into the device bitmap. False when the compositor offers no capture or
// it fails; the caller's bitmap keeps what it had.
bool WaylandScreenFormat(ScreenFormat* format);
bool WaylandReadScreen(BitmapObject& destination, int x, int y, int width, int height, int sourceX, int sourceY);

}  // namespace lumo
