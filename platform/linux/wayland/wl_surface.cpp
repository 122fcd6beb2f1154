// Layer surfaces: one per top-level window, on the output its rectangle
// starts on. The full-screen saver's are on the overlay layer and take the
// keyboard; a live background's lie below every window and take no input.
// Those are on the bottom layer, just above the wallpapers' own layer: a
// compositor may stack a second client on that layer below the wallpaper
// client already there (sway does), where nothing of it would show. A
// surface the compositor closes, or whose output goes, ends alone; the
// windows are asked to close once no surface is left.
#include <algorithm>

#include "wl_protocols.h"
#include "wl_backend.h"
#include "wl_state.h"
#include "../base/linux_backend.h"
#include "../x11/x11_window_state.h"

namespace lumo {

namespace {

constexpr uint32_t kAllEdges = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                               ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;

WaylandSurface* SurfaceOfLayer(zwlr_layer_surface_v1* layer) {
    WaylandState* state = Wayland();
    for (auto& surface : state->surfaces)
        if (surface->layer == layer) return surface.get();
    return nullptr;
}

void LayerConfigure(void*, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t, uint32_t) {
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    WaylandSurface* surface = SurfaceOfLayer(layer);
    if (!surface) return;
    surface->configured = true;
    if (surface->commitWaiting) PresentWaylandFrame(*surface->window);
}

void LayerClosed(void*, zwlr_layer_surface_v1* layer) {
    if (WaylandSurface* surface = SurfaceOfLayer(layer)) EndSurface(*surface);
}

const zwlr_layer_surface_v1_listener kLayerListener = {LayerConfigure, LayerClosed};

// The output whose rectangle holds the window's top-left corner.
int OutputIndexAt(int x, int y) {
    const std::vector<WaylandOutput>& outputs = Wayland()->outputs;
    for (size_t i = 0; i < outputs.size(); ++i) {
        RECT rect = OutputRect(i);
        if (x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) return int(i);
    }
    return -1;
}

// The protocol objects of a surface; the record stays for its window.
void DropProtocolObjects(WaylandSurface& surface) {
    ForgetSurfaceInInput(&surface);
    surface.drawing = surface.front = nullptr;
    surface.damage.clear();
    surface.buffers.clear();
    if (surface.layer) zwlr_layer_surface_v1_destroy(surface.layer);
    if (surface.surface) wl_surface_destroy(surface.surface);
    surface.layer = nullptr;
    surface.surface = nullptr;
}

}  // namespace

WaylandSurface::~WaylandSurface() { DropProtocolObjects(*this); }

WaylandSurface* SurfaceOf(wl_surface* surface) {
    WaylandState* state = Wayland();
    if (!state || !surface) return nullptr;
    for (auto& known : state->surfaces)
        if (known->surface == surface) return known.get();
    return nullptr;
}

bool CreateWaylandSurface(WindowRecord& window) {
    WaylandState* state = Wayland();
    if (!state || state->lost || !state->layerShell) return false;
    int index = OutputIndexAt(window.x, window.y);
    if (index < 0 || window.width <= 0 || window.height <= 0) return false;
    const WaylandOutput& output = state->outputs[size_t(index)];
    bool background = CurrentWaylandRole() == WaylandRole::Background;

    auto record = std::make_unique<WaylandSurface>();
    record->window = &window;
    record->outputName = output.name;
    record->width = window.width;
    record->height = window.height;
    record->stride = size_t(window.width) * 4;
    record->surface = wl_compositor_create_surface(state->compositor);
    record->layer = zwlr_layer_shell_v1_get_layer_surface(
        state->layerShell, record->surface, output.output,
        background ? ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "lumo-saver");
    zwlr_layer_surface_v1_set_anchor(record->layer, kAllEdges);
    zwlr_layer_surface_v1_set_size(record->layer, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(record->layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(record->layer, background ? 0 : 1);
    zwlr_layer_surface_v1_add_listener(record->layer, &kLayerListener, nullptr);
    // The scene is the output's size in its own pixels.
    int scale = output.scale;
    if (scale > 1 && window.width % scale == 0 && window.height % scale == 0) {
        wl_surface_set_buffer_scale(record->surface, scale);
        record->scale = scale;
    }
    if (background) {
        // Clicks and moves pass through to whatever lies below.
        wl_region* nothing = wl_compositor_create_region(state->compositor);
        wl_surface_set_input_region(record->surface, nothing);
        wl_region_destroy(nothing);
    }
    window.surface = record.get();
    state->surfaces.push_back(std::move(record));
    return true;
}

void ShowWaylandSurface(WindowRecord& window) {
    WaylandSurface* surface = window.surface;
    WaylandState* state = Wayland();
    if (!surface || surface->ended || !state || state->lost) return;
    wl_surface_commit(surface->surface);
    // The first configure answers this commit; the first frame waits for it.
    for (int round = 0; round < 4 && !surface->configured && !surface->ended; ++round) {
        if (wl_display_roundtrip(state->display) < 0) {
            EndOnLostConnection();
            return;
        }
        surface = window.surface;
        if (!surface) return;
    }
}

void DestroyWaylandSurface(WindowRecord& window) {
    WaylandState* state = Wayland();
    WaylandSurface* surface = window.surface;
    window.surface = nullptr;
    if (!state || !surface) return;
    auto& surfaces = state->surfaces;
    surfaces.erase(std::remove_if(surfaces.begin(), surfaces.end(),
                                  [&](const std::unique_ptr<WaylandSurface>& known) { return known.get() == surface; }),
                   surfaces.end());
}

void EndSurface(WaylandSurface& surface) {
    if (surface.ended) return;
    surface.ended = true;
    DropProtocolObjects(surface);
    WaylandState* state = Wayland();
    bool anyLeft = std::any_of(state->surfaces.begin(), state->surfaces.end(),
                               [](const std::unique_ptr<WaylandSurface>& known) { return !known->ended; });
    if (anyLeft) return;
    // As when the session closes the saver's windows.
    for (auto& known : state->surfaces)
        if (known->window) PostToQueue(known->window->handle, WM_CLOSE, 0, 0);
}

void EndSurfacesOfOutput(uint32_t outputName) {
    WaylandState* state = Wayland();
    std::vector<WaylandSurface*> onOutput;
    for (auto& surface : state->surfaces)
        if (surface->outputName == outputName && !surface->ended) onOutput.push_back(surface.get());
    for (WaylandSurface* surface : onOutput) EndSurface(*surface);
}

}  // namespace lumo
