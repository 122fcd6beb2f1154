// The connection to the compositor: its globals, its outputs (and their
// removal), the queue's reading and dispatching, and the end of the program
// when the connection breaks.
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "wl_protocols.h"
#include "wl_backend.h"
#include "wl_state.h"
#include "../layer_state.h"
#include "../x11/x11_window_state.h"

namespace lumo {

namespace {

// Binds the compositor's globals into the one WaylandState, keeps its list of outputs current and
// moves events from the socket to the listeners. ConnectWayland builds the state, and two
// roundtrips fill it through Global and the output handlers; ReleaseWayland takes it down in the
// opposite direction. While it exists, WaylandEventsWaiting tells whether there is something to
// dispatch and ProcessPendingWaylandEvents dispatches it. A read, flush or dispatch that fails
// there leads to EndOnLostConnection, which sets `lost`, and the polling functions then do
// nothing. The handlers fetch the state through Wayland() without a null check, so it must be in
// place before events are dispatched.
WaylandOutput* OutputOf(wl_output* output) {
    WaylandState* state = Wayland();
    for (WaylandOutput& known : state->outputs)
        if (known.output == output) return &known;
    return nullptr;
}

void OutputGeometry(void*, wl_output* output, int32_t, int32_t, int32_t widthMm, int32_t heightMm, int32_t,
                    const char*, const char*, int32_t transform) {
    WaylandOutput* known = OutputOf(output);
    if (!known) return;
    // The transform is stored as sent; Width() and Height() apply it on demand, so geometry and
    // mode may arrive in either order.
    known->transform = transform;
    // Zero stands for an unknown physical size, and a negative one is folded into it.
    known->widthMm = widthMm > 0 ? widthMm : 0;
    known->heightMm = heightMm > 0 ? heightMm : 0;
}

void OutputMode(void*, wl_output* output, uint32_t flags, int32_t width, int32_t height, int32_t) {
    WaylandOutput* known = OutputOf(output);
    // A compositor may list modes that are not in use; only the current one may set the size, or
    // the layout would follow the last mode listed.
    if (!known || !(flags & WL_OUTPUT_MODE_CURRENT)) return;
    known->modeWidth = width;
    known->modeHeight = height;
}

// Each handler writes its field at once, so nothing is left to apply here. The slot must still be
// filled, since libwayland aborts on an event whose listener is null.
void OutputDone(void*, wl_output*) {}

void OutputScale(void*, wl_output* output, int32_t factor) {
    // The scale is kept at 1 or more, because it later divides window sizes and multiplies pointer
    // positions.
    if (WaylandOutput* known = OutputOf(output)) known->scale = factor > 0 ? factor : 1;
}

const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone, OutputScale};

void AddOutput(wl_registry* registry, uint32_t name, uint32_t version) {
    WaylandOutput output;
    output.name = name;
    // Version 2 is the last whose events the four entries of kOutputListener cover. A version 1
    // output sends no scale and keeps the default of 1.
    output.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, version < 2 ? version : 2));
    Wayland()->outputs.push_back(output);
    // No pointer to the record goes along as user data: the vector moves its records when it grows
    // or one is erased, so the handlers look theirs up by the wl_output.
    wl_output_add_listener(output.output, &kOutputListener, nullptr);
}

void RemoveOutput(uint32_t name) {
    WaylandState* state = Wayland();
    for (auto it = state->outputs.begin(); it != state->outputs.end(); ++it) {
        if (it->name != name) continue;
        // The surfaces end while the output's record and proxy still exist. If these were the last
        // ones, EndSurface also asks the windows to close.
        EndSurfacesOfOutput(name);
        wl_output_destroy(it->output);
        state->outputs.erase(it);
        // The iterator is invalid after the erase, so the loop must not go on; registry names are
        // unique, so there is no second match.
        return;
    }
}

uint32_t Lowest(uint32_t offered, uint32_t wanted) { return offered < wanted ? offered : wanted; }

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    WaylandState* state = Wayland();
    // An older compositor is not bound, which leaves the pointer null and makes ConnectWayland
    // report NoCompositor.
    if (strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4) {
        // Version 4 brings damage in buffer pixels.
        state->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (strcmp(interface, wl_shm_interface.name) == 0) {
        state->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (strcmp(interface, wl_output_interface.name) == 0) {
        // This also runs for an output plugged in later, since the registry listener stays active
        // for the life of the connection.
        AddOutput(registry, name, version);
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && !state->seat) {
        BindSeat(registry, name, version);
    } else if (strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        // Binding above the offered version is a protocol error, so an offer of 2 binds 2 and an
        // offer of 4 binds 3.
        state->layerShell = static_cast<zwlr_layer_shell_v1*>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, Lowest(version, 3)));
    } else if (strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
        state->screencopy = static_cast<zwlr_screencopy_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, 1));
    }
}

// The name may belong to any kind of global; RemoveOutput ignores those that match no output.
void GlobalRemove(void*, wl_registry*, uint32_t name) { RemoveOutput(name); }

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

// A variable that is set but empty counts as not set.
bool Named(const char* variable) {
    const char* value = getenv(variable);
    return value && *value;
}

}  // namespace

WaylandState* Wayland() { return Layer().wayland; }

bool WaylandBuilt() { return true; }

WaylandProbe ConnectWayland() {
    LayerState& layer = Layer();
    // A second call keeps the existing connection, so callers need not track whether one was made.
    if (layer.wayland) return WaylandProbe::Ready;
    // Without these libwayland would try "wayland-0" on its own; a saver
    // started from an X session must not land on some other compositor.
    if (!Named("WAYLAND_DISPLAY") && !Named("WAYLAND_SOCKET")) return WaylandProbe::NoCompositor;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return WaylandProbe::NoCompositor;
    // The record must be reachable through Wayland() before the first roundtrip, as the listeners
    // run inside it and write there.
    layer.wayland = new WaylandState;
    WaylandState* state = layer.wayland;
    state->display = display;
    state->registry = wl_display_get_registry(display);
    wl_registry_add_listener(state->registry, &kRegistryListener, nullptr);
    // The globals, then what the outputs and the seat say about themselves.
    bool answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
    // The first roundtrip delivers the globals and binds outputs and seat; only the second is sure
    // to bring the events those new objects send. Screencopy, a seat and outputs are not required
    // here.
    if (!answered || !state->compositor || !state->shm) {
        ReleaseWayland();
        return WaylandProbe::NoCompositor;
    }
    if (!state->layerShell) {
        ReleaseWayland();
        return WaylandProbe::NoLayerShell;
    }
    return WaylandProbe::Ready;
}

// Does nothing without a connection, and can clean up a half-finished one, as ConnectWayland does
// when a required global is absent.
void ReleaseWayland() {
    LayerState& layer = Layer();
    WaylandState* state = layer.wayland;
    if (!state) return;
    // Windows still open are dropped without messages: the code that made them is done.
    layer.windows.windows.ForEach([](void*, WindowRecord& window) { window.surface = nullptr; });
    // Destroying the surfaces destroys their protocol objects and clears the input pointers to
    // them, so this comes while the state, the globals and the display all still exist.
    state->surfaces.clear();
    ReleaseSeat();
    for (WaylandOutput& output : state->outputs) wl_output_destroy(output.output);
    if (state->screencopy) zwlr_screencopy_manager_v1_destroy(state->screencopy);
    if (state->layerShell) zwlr_layer_shell_v1_destroy(state->layerShell);
    if (state->shm) wl_shm_destroy(state->shm);
    if (state->compositor) wl_compositor_destroy(state->compositor);
    if (state->registry) wl_registry_destroy(state->registry);
    // Proxies must be destroyed before the display they belong to, so the disconnect comes last.
    wl_display_disconnect(state->display);
    delete state;
    layer.wayland = nullptr;
}

// The pointer leads into the outputs vector and holds only until an output is added or removed.
const WaylandOutput* FindOutput(uint32_t name) {
    WaylandState* state = Wayland();
    if (!state) return nullptr;
    for (const WaylandOutput& output : state->outputs)
        if (output.name == name) return &output;
    return nullptr;
}

// Outputs stand side by side in list order with their tops at 0. With 1920x1080 followed by
// 2560x1440, index 1 gives left 1920, right 4480 and bottom 1440. The index must be below the
// number of outputs and a connection must exist.
RECT OutputRect(size_t index) {
    const std::vector<WaylandOutput>& outputs = Wayland()->outputs;
    int left = 0;
    for (size_t i = 0; i < index; ++i) left += outputs[i].Width();
    return RECT{left, 0, left + outputs[index].Width(), outputs[index].Height()};
}

std::vector<WaylandMonitor> WaylandMonitors() {
    std::vector<WaylandMonitor> monitors;
    WaylandState* state = Wayland();
    if (!state) return monitors;
    for (size_t i = 0; i < state->outputs.size(); ++i) {
        const WaylandOutput& output = state->outputs[i];
        // Odd transforms are the quarter turns, flipped or not. A 600 by 340 mm panel with
        // transform 1 is reported as 340 by 600, matching the swapped pixel sides.
        bool turned = output.transform % 2 != 0;
        monitors.push_back(WaylandMonitor{OutputRect(i), turned ? output.heightMm : output.widthMm,
                                          turned ? output.widthMm : output.heightMm});
    }
    return monitors;
}

int WaylandConnectionFd() {
    WaylandState* state = Wayland();
    // After a loss the descriptor is withheld too, so that a caller does not wait on a dead
    // socket; poll ignores an entry of -1.
    return state && !state->lost ? wl_display_get_fd(state->display) : -1;
}

bool WaylandEventsWaiting() {
    WaylandState* state = Wayland();
    if (!state || state->lost) return false;
    wl_display* display = state->display;
    // Requests are sent before the caller may go to sleep, or the compositor would never answer
    // them. EAGAIN only means that the socket is full for now.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        EndOnLostConnection();
        return true;
    }
    // A nonzero result means that events are already queued; they were read earlier, so the socket
    // would not wake anyone for them. On success the read intent must be cancelled, as nothing is
    // read here.
    if (wl_display_prepare_read(display) != 0) return true;
    wl_display_cancel_read(display);
    return false;
}

void ProcessPendingWaylandEvents(bool readConnection) {
    WaylandState* state = Wayland();
    if (!state || state->lost) return;
    wl_display* display = state->display;
    bool broken = false;
    // The queue has to be empty before a read can be prepared, hence the loop that dispatches
    // first. Each successful prepare is then ended by exactly one read or cancel. The poll has a
    // zero timeout, so this never waits for the compositor.
    if (readConnection) {
        while (!broken && wl_display_prepare_read(display) != 0) broken = wl_display_dispatch_pending(display) < 0;
        if (!broken) {
            wl_display_flush(display);
            pollfd connection{wl_display_get_fd(display), POLLIN, 0};
            if (poll(&connection, 1, 0) > 0) broken = wl_display_read_events(display) < 0;
            else wl_display_cancel_read(display);
        }
    }
    // Dispatches what was just read, or, without a read, what was already queued.
    if (!broken) broken = wl_display_dispatch_pending(display) < 0;
    if (broken) {
        EndOnLostConnection();
        return;
    }
    CheckKeyboardFocus();
}

// As when the X connection is lost the saver's session is over; unlike
// there, the program can still end as after a close and keep its seed.
void EndOnLostConnection() {
    WaylandState* state = Wayland();
    if (!state || state->lost) return;
    // Set before any window is destroyed, so that a nested call returns at once and no surface
    // code uses the broken connection.
    state->lost = true;
    // Handles are collected first, because destroying a window can remove its entry from the list
    // being walked.
    std::vector<HWND> withSurfaces;
    for (auto& surface : state->surfaces)
        if (surface->window) withSurfaces.push_back(surface->window->handle);
    // The windows' procedures see their WM_DESTROY as after a close.
    for (HWND window : withSurfaces) DestroyWindowTree(window);
    PostQuitMessage(0);
}

SharedMemory::~SharedMemory() {
    if (data) munmap(data, size);
    if (fd >= 0) close(fd);
}

// On failure, whatever was opened stays in the members for the destructor to close. A size of 0
// fails, as mmap refuses an empty mapping. Use it once per object, since the members are
// overwritten.
bool SharedMemory::Make(size_t bytes) {
    fd = memfd_create("lumo-saver", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, off_t(bytes)) != 0) return false;
    void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) return false;
    data = static_cast<uint8_t*>(mapped);
    size = bytes;
    return true;
}

}  // namespace lumo
