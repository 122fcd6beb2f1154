// The process's choice of window system.
#include "linux_backend.h"

namespace lumo {

namespace {

// Holds the process-wide display choice, starting as full-screen X11 without the fallback.
// UseDisplayBackend sets backend and role together; the fallback flag is separate and keeps its
// value when they change.
DisplayBackend chosenBackend = DisplayBackend::X11;
WaylandRole chosenRole = WaylandRole::FullScreen;
bool xwaylandFallback = false;

}  // namespace

void UseDisplayBackend(DisplayBackend backend, WaylandRole role) {
    chosenBackend = backend;
    chosenRole = role;
}

DisplayBackend CurrentDisplayBackend() { return chosenBackend; }
WaylandRole CurrentWaylandRole() { return chosenRole; }

void SetXWaylandFallback(bool fallback) { xwaylandFallback = fallback; }
bool XWaylandFallback() { return xwaylandFallback; }

}  // namespace lumo
