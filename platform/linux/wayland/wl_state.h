// Internal records of the Wayland backend: the connection and its globals,
// the outputs, and one surface record per top-level window with its two
// shared-memory buffers. The whole state is one record, reached through
// Wayland(); it exists while a connection does.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "../../subset/win32_subset.h"

struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zwlr_screencopy_manager_v1;

namespace lumo {

struct WaylandOutput {
    uint32_t name = 0;          // the registry's name, to notice its removal
    wl_output* output = nullptr;
    int modeWidth = 0;          // the current mode, in the output's pixels
    int modeHeight = 0;
    int transform = 0;          // WL_OUTPUT_TRANSFORM_*: 90 and 270 swap the sides
    int scale = 1;
    int widthMm = 0;            // physical size, as the side along the mode's width
    int heightMm = 0;
    int Width() const { return transform % 2 ? modeHeight : modeWidth; }
    int Height() const { return transform % 2 ? modeWidth : modeHeight; }
};

// A memory file mapped into the program and shared with the compositor.
struct SharedMemory {
    int fd = -1;
    uint8_t* data = nullptr;
    size_t size = 0;
    ~SharedMemory();
    bool Make(size_t bytes);
};

struct SurfaceBuffer {
    ~SurfaceBuffer();
    SharedMemory memory;
    wl_buffer* buffer = nullptr;
    bool held = false;         // attached and not yet released by the compositor
    std::vector<RECT> stale;   // drawn into another buffer since this one was drawn
};

struct WindowRecord;

struct WaylandSurface {
    ~WaylandSurface();
    WindowRecord* window = nullptr;
    uint32_t outputName = 0;   // the output it shows on; 0 once that output is gone
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    int width = 0;             // buffer pixels: the window's size
    int height = 0;
    int scale = 1;             // buffer pixels per surface unit
    size_t stride = 0;
    bool configured = false;
    bool ended = false;        // closed by the compositor or its output removed
    std::vector<std::unique_ptr<SurfaceBuffer>> buffers;
    SurfaceBuffer* front = nullptr;    // the buffer last committed
    SurfaceBuffer* drawing = nullptr;  // the buffer of the frame being drawn
    std::vector<RECT> damage;          // rectangles drawn into `drawing`
    bool commitWaiting = false;        // a frame was drawn before the first configure
};

struct WaylandState {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    std::vector<WaylandOutput> outputs;
    std::vector<std::unique_ptr<WaylandSurface>> surfaces;  // the windows point at theirs
    bool lost = false;  // the connection broke; nothing is sent or read any more
    uint64_t frameSentAt = 0;  // monotonic microseconds of the last commit of a frame

    WaylandSurface* pointerSurface = nullptr;
    int pointerX = 0;  // the pointer's last position on it, in buffer pixels
    int pointerY = 0;
    WaylandSurface* keyboardSurface = nullptr;
    bool keyboardLeft = false;  // a leave came; checked once the events are dispatched
};

// The record; null without a connection.
WaylandState* Wayland();

WaylandSurface* SurfaceOf(wl_surface* surface);
const WaylandOutput* FindOutput(uint32_t name);
// The output's rectangle in the side-by-side screen, by index.
RECT OutputRect(size_t index);

// Seat and input (wl_input.cpp).
void BindSeat(wl_registry* registry, uint32_t name, uint32_t version);
void ReleaseSeat();
void ForgetSurfaceInInput(WaylandSurface* surface);
void CheckKeyboardFocus();

// Surfaces that end: the program ends with its last one (wl_surface.cpp).
void EndSurface(WaylandSurface& surface);
void EndSurfacesOfOutput(uint32_t outputName);

// The connection broke: every window ends, without a word to the compositor.
void EndOnLostConnection();

}  // namespace lumo
