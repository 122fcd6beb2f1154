// The pixels of a surface: shared-memory buffers that are never written
// while the compositor holds them. A frame is drawn into the buffer last
// committed when the compositor has let it go, else into a free one, which
// first takes from the last committed buffer the boxes drawn since it was
// itself drawn; each commit names only the boxes the frame changed.
#include <algorithm>
#include <cstring>

#include "wl_backend.h"
#include "wl_state.h"
#include "../x11/x11_window_state.h"

namespace lumo {

namespace {

// Two buffers take turns; a third only when the compositor holds both.
constexpr size_t kMostBuffers = 3;
// How long after a commit the connection goes unwatched: two of the
// saver's ticks, so that the ticks' own wakes read the release of the
// frame before, whether or not the next tick paints.
constexpr uint64_t kReleaseWait = 64000;
// Past this many stale boxes a buffer takes their bounds instead.
constexpr size_t kMostStaleBoxes = 32;

void BufferReleased(void* data, wl_buffer*) { static_cast<SurfaceBuffer*>(data)->held = false; }

const wl_buffer_listener kBufferListener = {BufferReleased};

SurfaceBuffer* AddBuffer(WaylandSurface& surface) {
    WaylandState* state = Wayland();
    size_t bytes = surface.stride * size_t(surface.height);
    auto buffer = std::make_unique<SurfaceBuffer>();
    if (!buffer->memory.Make(bytes)) return nullptr;
    wl_shm_pool* pool = wl_shm_create_pool(state->shm, buffer->memory.fd, int32_t(bytes));
    buffer->buffer = wl_shm_pool_create_buffer(pool, 0, surface.width, surface.height, int32_t(surface.stride),
                                               WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    wl_buffer_add_listener(buffer->buffer, &kBufferListener, buffer.get());
    // Its memory is black: everything the last frame shows is missing.
    buffer->stale.assign(1, RECT{0, 0, surface.width, surface.height});
    surface.buffers.push_back(std::move(buffer));
    return surface.buffers.back().get();
}

void CopyBoxes(const WaylandSurface& surface, const SurfaceBuffer& from, SurfaceBuffer& to) {
    for (const RECT& box : to.stale) {
        size_t offset = size_t(box.top) * surface.stride + size_t(box.left) * 4;
        size_t bytes = size_t(box.right - box.left) * 4;
        for (int y = box.top; y < box.bottom; ++y, offset += surface.stride)
            memcpy(to.memory.data + offset, from.memory.data + offset, bytes);
    }
    to.stale.clear();
}

SurfaceBuffer* BufferToDraw(WaylandSurface& surface) {
    SurfaceBuffer* front = surface.front;
    if (front && !front->held) return front;
    SurfaceBuffer* chosen = nullptr;
    for (auto& buffer : surface.buffers)
        if (!buffer->held && buffer.get() != front) chosen = buffer.get();
    if (!chosen && surface.buffers.size() < kMostBuffers) chosen = AddBuffer(surface);
    if (!chosen) return nullptr;
    if (front) CopyBoxes(surface, *front, *chosen);
    else chosen->stale.clear();
    return chosen;
}

void AddStaleBoxes(SurfaceBuffer& buffer, const std::vector<RECT>& boxes) {
    buffer.stale.insert(buffer.stale.end(), boxes.begin(), boxes.end());
    if (buffer.stale.size() <= kMostStaleBoxes) return;
    RECT bounds = buffer.stale.front();
    for (const RECT& box : buffer.stale) UnionRect(&bounds, &bounds, &box);
    buffer.stale.assign(1, bounds);
}

}  // namespace

SurfaceBuffer::~SurfaceBuffer() {
    if (buffer) wl_buffer_destroy(buffer);
}

uint8_t* WaylandDrawArea(WindowRecord& window, const RECT& rect, size_t* stride) {
    WaylandSurface* surface = window.surface;
    if (!surface || surface->ended || !stride) return nullptr;
    if (rect.left < 0 || rect.top < 0 || rect.right > surface->width || rect.bottom > surface->height ||
        rect.right <= rect.left || rect.bottom <= rect.top)
        return nullptr;
    if (!surface->drawing) surface->drawing = BufferToDraw(*surface);
    if (!surface->drawing) return nullptr;
    surface->damage.push_back(rect);
    *stride = surface->stride;
    return surface->drawing->memory.data + size_t(rect.top) * surface->stride + size_t(rect.left) * 4;
}

void PresentWaylandFrame(WindowRecord& window) {
    WaylandSurface* surface = window.surface;
    if (!surface || surface->ended || !surface->drawing || surface->damage.empty()) return;
    if (!surface->configured) {
        surface->commitWaiting = true;
        return;
    }
    SurfaceBuffer* drawn = surface->drawing;
    wl_surface_attach(surface->surface, drawn->buffer, 0, 0);
    for (const RECT& box : surface->damage)
        wl_surface_damage_buffer(surface->surface, box.left, box.top, box.right - box.left, box.bottom - box.top);
    wl_surface_commit(surface->surface);
    drawn->held = true;
    for (auto& buffer : surface->buffers)
        if (buffer.get() != drawn) AddStaleBoxes(*buffer, surface->damage);
    surface->front = drawn;
    surface->drawing = nullptr;
    surface->damage.clear();
    surface->commitWaiting = false;
    Wayland()->frameSentAt = MonotonicMicros();
}

bool WaylandFrameJustSent(uint64_t* until) {
    WaylandState* state = Wayland();
    if (!state || state->lost || state->frameSentAt == 0) return false;
    uint64_t end = state->frameSentAt + kReleaseWait;
    if (MonotonicMicros() >= end) return false;
    *until = end;
    return true;
}

}  // namespace lumo
