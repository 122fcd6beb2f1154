// The layer's one record: made on first use, torn down on request.
#include "layer_state.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "wayland/wl_backend.h"

namespace lumo {

namespace {

std::atomic<LayerState*> current{nullptr};
std::mutex creation;
::Display* keptDisplay = nullptr;

// Our windows (children go with their parents), cursors and colormap.
void DestroyServerResources(LayerState& layer) {
    Display* display = layer.x11.display;
    XErrorTrap trap;  // a window another client destroyed is already gone
    layer.windows.windows.ForEach([&](void*, WindowRecord& window) {
        if (window.xwindow && !window.xDestroyed && window.kind != WindowKind::Child)
            XDestroyWindow(display, window.xwindow);
    });
    layer.cursors.records.ForEach([&](void*, CursorRecord& cursor) {
        if (cursor.xcursor != None) XFreeCursor(display, cursor.xcursor);
    });
    if (layer.palettes.colormap != None && layer.palettes.colormap != DefaultColormap(display, layer.x11.screen))
        XFreeColormap(display, layer.palettes.colormap);
    trap.Failed();
}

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

// The server frees what a connection holds only when it next looks at the
// closed socket, which may be after it has served another client's requests:
// a test's next case could still meet our windows, grabs, focus or colormap.
// What other clients can see is released here, and the sync makes it so at
// once; the server frees the rest with the connection.
void ReleaseWhatOthersSee(LayerState& layer) {
    Display* display = layer.x11.display;
    layer.windows.windows.ForEach([&](void*, WindowRecord& window) {
        // A child goes with its parent; a child of a foreign window does not.
        if (window.xwindow && !window.xDestroyed && window.kind != WindowKind::Child)
            XDestroyWindow(display, window.xwindow);
    });
    PaletteSystem& palettes = layer.palettes;
    Colormap screenColormap = DefaultColormap(display, layer.x11.screen);
    if (palettes.privateColormap && palettes.colormap != None && palettes.colormap != screenColormap)
        XFreeColormap(display, palettes.colormap);  // the server installs the screen's colormap again
    std::vector<unsigned long> sharedCells;
    for (const auto& entry : palettes.sharedColors) sharedCells.push_back(entry.second);
    if (!sharedCells.empty()) XFreeColors(display, screenColormap, sharedCells.data(), int(sharedCells.size()), 0);
    XSync(display, False);
}

}  // namespace

::Display* KeptDisplay() { return keptDisplay; }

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
        ReleaseWhatOthersSee(*state);
        ReleaseUploadResources();
        CloseFonts(*state);
        DestroyServerResources(*state);
        // Events about what is gone would only be dropped later.
        XSync(state->x11.display, True);
        keptDisplay = state->x11.display;
    }
    ReleaseWayland();
    FreeMemoryBlocks(state->gdi);
    current.store(nullptr, std::memory_order_release);
    delete state;
}

}  // namespace lumo
