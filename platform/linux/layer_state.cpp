// The layer's one record: made on first use, torn down on request.
#include "layer_state.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace lumo {

namespace {

std::atomic<LayerState*> current{nullptr};
std::mutex creation;

// Fonts are client memory that closing the display does not free.
void CloseFonts(LayerState& layer) {
    Display* display = layer.x11.display;
    for (auto& entry : layer.uiFonts)
        if (entry.second) XftFontClose(display, entry.second);
    for (auto& entry : layer.dialogs.fonts)
        if (entry.second.font) XftFontClose(display, entry.second.font);
}

// Memory blocks the program still holds; their records own only a pointer.
void FreeMemoryBlocks(GdiState& gdi) {
    gdi.globals.ForEach([](void*, const GlobalBlock& block) { free(block.data); });
    for (void* block : gdi.localBlocks) free(block);
}

}  // namespace

LayerState& Layer() {
    LayerState* state = current.load(std::memory_order_acquire);
    if (state) return *state;
    std::lock_guard<std::mutex> guard(creation);
    state = current.load(std::memory_order_relaxed);
    if (!state) {
        state = new LayerState;
        current.store(state, std::memory_order_release);
    }
    return *state;
}

void ResetLayer() {
    std::lock_guard<std::mutex> guard(creation);
    LayerState* state = current.load(std::memory_order_relaxed);
    if (!state) return;
    if (state->x11.display) {
        ReleaseUploadResources();
        CloseFonts(*state);
        // The server frees our windows, cursors, colormap and pixmaps with the connection.
        XCloseDisplay(state->x11.display);
    }
    FreeMemoryBlocks(state->gdi);
    current.store(nullptr, std::memory_order_release);
    delete state;
}

}  // namespace lumo
