// The outputs' pictures for the frozen desktop: each read asks the
// compositor for one copy of every output it touches (without the cursor),
// into shared memory in the format the compositor chose, and stores it the
// right way up as device pixels. Without the capture protocol, or when a
// copy fails, the read fails and the scene is black.
#include <algorithm>
#include <cstring>

#include "wl_protocols.h"
#include "wl_backend.h"
#include "wl_state.h"
#include "../gdi/linux_screen.h"

namespace lumo {

namespace {

struct OutputCopy {
    SharedMemory memory;
    wl_buffer* buffer = nullptr;
    uint32_t format = 0;
    int width = 0;
    int height = 0;
    size_t stride = 0;
    bool yInverted = false;
    bool done = false;
    bool ready = false;
};

// The 32-bit formats a compositor offers for copies; their byte order is
// blue, green, red (as device pixels) or red, green, blue.
bool KnownFormat(uint32_t format, bool* redFirst) {
    switch (format) {
        case WL_SHM_FORMAT_XRGB8888: case WL_SHM_FORMAT_ARGB8888: *redFirst = false; return true;
        case WL_SHM_FORMAT_XBGR8888: case WL_SHM_FORMAT_ABGR8888: *redFirst = true; return true;
        default: return false;
    }
}

void FrameBuffer(void* data, zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width, uint32_t height,
                 uint32_t stride) {
    OutputCopy& copy = *static_cast<OutputCopy*>(data);
    bool redFirst = false;
    size_t bytes = size_t(stride) * height;
    if (copy.buffer || !KnownFormat(format, &redFirst) || width == 0 || height == 0 || stride < width * 4 ||
        width > 0x8000 || height > 0x8000 || !copy.memory.Make(bytes)) {
        copy.done = true;
        return;
    }
    copy.format = format;
    copy.width = int(width);
    copy.height = int(height);
    copy.stride = stride;
    wl_shm_pool* pool = wl_shm_create_pool(Wayland()->shm, copy.memory.fd, int32_t(bytes));
    copy.buffer = wl_shm_pool_create_buffer(pool, 0, int32_t(width), int32_t(height), int32_t(stride), format);
    wl_shm_pool_destroy(pool);
    zwlr_screencopy_frame_v1_copy(frame, copy.buffer);
}

void FrameFlags(void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
    static_cast<OutputCopy*>(data)->yInverted = flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
}

void FrameReady(void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
    OutputCopy& copy = *static_cast<OutputCopy*>(data);
    copy.ready = copy.done = true;
}

void FrameFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<OutputCopy*>(data)->done = true; }

const zwlr_screencopy_frame_v1_listener kFrameListener = {FrameBuffer, FrameFlags, FrameReady, FrameFailed};

bool CopyOutput(const WaylandOutput& output, OutputCopy& copy) {
    WaylandState* state = Wayland();
    zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output(state->screencopy, 0, output.output);
    zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &copy);
    while (!copy.done) {
        if (wl_display_dispatch(state->display) < 0) {
            EndOnLostConnection();
            break;
        }
    }
    zwlr_screencopy_frame_v1_destroy(frame);
    if (copy.buffer) wl_buffer_destroy(copy.buffer);
    copy.buffer = nullptr;
    return copy.ready;
}

// Copies the part of an output's picture that lies in the source
// rectangle to its place in the device bitmap (blue, green, red, 0).
void StorePicture(const OutputCopy& copy, const RECT& output, const RECT& source, BitmapObject& destination, int x,
                  int y) {
    RECT wanted;
    RECT pictureOnScreen{output.left, output.top, output.left + copy.width, output.top + copy.height};
    RECT onOutput;
    if (!IntersectRect(&onOutput, &output, &pictureOnScreen) || !IntersectRect(&wanted, &source, &onOutput)) return;
    bool redFirst = false;
    KnownFormat(copy.format, &redFirst);
    for (int screenY = wanted.top; screenY < wanted.bottom; ++screenY) {
        int row = screenY - output.top;
        if (copy.yInverted) row = copy.height - 1 - row;
        const uint8_t* from = copy.memory.data + size_t(row) * copy.stride + size_t(wanted.left - output.left) * 4;
        uint8_t* to = destination.pixels.get() + size_t(y + screenY - source.top) * destination.stride +
                      size_t(x + wanted.left - source.left) * 4;
        for (int i = 0; i < wanted.right - wanted.left; ++i, from += 4, to += 4) {
            to[0] = redFirst ? from[2] : from[0];
            to[1] = from[1];
            to[2] = redFirst ? from[0] : from[2];
            to[3] = 0;
        }
    }
}

}  // namespace

bool WaylandScreenFormat(ScreenFormat* format) {
    WaylandState* state = Wayland();
    if (!state || state->outputs.empty()) return false;
    std::vector<WaylandMonitor> outputs = WaylandMonitors();
    format->present = true;
    format->width = outputs.back().rect.right;
    format->height = 0;
    for (const WaylandMonitor& output : outputs) format->height = std::max(format->height, output.rect.bottom);
    format->bitsPerPixel = 32;
    return true;
}

bool WaylandReadScreen(BitmapObject& destination, int x, int y, int width, int height, int sourceX, int sourceY) {
    WaylandState* state = Wayland();
    if (!state || state->lost || !state->screencopy || destination.bitsPerPixel != 32) return false;
    RECT source{sourceX, sourceY, sourceX + width, sourceY + height};
    for (size_t i = 0; i < state->outputs.size(); ++i) {
        RECT output = OutputRect(i);
        RECT touched;
        if (!IntersectRect(&touched, &source, &output)) continue;
        OutputCopy copy;
        if (!CopyOutput(state->outputs[i], copy)) return false;
        StorePicture(copy, output, source, destination, x, y);
        if (!Wayland() || Wayland()->lost) return false;
    }
    return true;
}

}  // namespace lumo
