// Which window system the layer talks to, chosen once by the Linux entry
// before anything draws: the X server (also XWayland), or a Wayland
// compositor directly. The choice belongs to the process and outlives
// ResetLayer(), as the command line does.
#pragma once

namespace lumo {

enum class DisplayBackend {
    X11,
    Wayland,
};

// What the Wayland surfaces of this run are: the full-screen saver over
// everything, taking the keyboard, or a live background below every window
// that takes no input.
enum class WaylandRole {
    FullScreen,
    Background,
};

void UseDisplayBackend(DisplayBackend backend, WaylandRole role = WaylandRole::FullScreen);
DisplayBackend CurrentDisplayBackend();
inline bool OnWayland() { return CurrentDisplayBackend() == DisplayBackend::Wayland; }
WaylandRole CurrentWaylandRole();

// The full-screen saver runs on XWayland under a compositor without the
// layer shell: its window is a managed full-screen window that the
// compositor focuses, and it cannot see the Wayland windows, so its picture
// is black rather than XWayland's empty root.
void SetXWaylandFallback(bool fallback);
bool XWaylandFallback();

}  // namespace lumo
