// The Wayland side of a program built without the Wayland development
// files: no compositor is ever reachable, so every run is on X.
#include "../wl_backend.h"

namespace lumo {

bool WaylandBuilt() { return false; }
WaylandProbe ConnectWayland() { return WaylandProbe::NoCompositor; }
void ReleaseWayland() {}
std::vector<WaylandMonitor> WaylandMonitors() { return {}; }
bool CreateWaylandSurface(WindowRecord&) { return false; }
void ShowWaylandSurface(WindowRecord&) {}
void DestroyWaylandSurface(WindowRecord&) {}
uint8_t* WaylandDrawArea(WindowRecord&, const RECT&, size_t*) { return nullptr; }
void PresentWaylandFrame(WindowRecord&) {}
int WaylandConnectionFd() { return -1; }
bool WaylandEventsWaiting() { return false; }
bool WaylandFrameJustSent(uint64_t*) { return false; }
void ProcessPendingWaylandEvents(bool) {}
bool WaylandScreenFormat(ScreenFormat*) { return false; }
bool WaylandReadScreen(BitmapObject&, int, int, int, int, int, int) { return false; }

}  // namespace lumo
