// Choosing the window system: Wayland where the compositor offers the layer
// shell, else X. On XWayland the full-screen saver is a managed full-screen
// window the compositor focuses, and --root without a daemon is refused: an
// X window over the whole screen would cover every Wayland window and take
// no input, so the user could not get the screen back.
#include "linux_backend_choice.h"

#include <cstdio>

#include "linux_backend.h"
#include "../wayland/wl_backend.h"
#include "../x11/x11_connection.h"

namespace lumo {

namespace {

void Say(const std::string& programName, const char* text) { fprintf(stderr, "%s: %s\n", programName.c_str(), text); }

int ForcedWaylandFailure(WaylandProbe probe, const std::string& programName) {
    if (!WaylandBuilt()) Say(programName, "--wayland: this program was built without Wayland support");
    else if (probe == WaylandProbe::NoLayerShell)
        Say(programName, "--wayland: the compositor offers no layer shell (zwlr_layer_shell_v1)");
    else Say(programName, "--wayland: cannot connect to a Wayland compositor ($WAYLAND_DISPLAY)");
    return 2;
}

// X, for a run that could have been on Wayland.
int ChooseX11(ForcedBackend forced, RunKind kind, WaylandProbe probe, const std::string& programName) {
    UseDisplayBackend(DisplayBackend::X11);
    if (!X11().display) {
        if (probe == WaylandProbe::NoLayerShell) {
            Say(programName, "the Wayland compositor offers no layer shell (zwlr_layer_shell_v1), and no X display "
                             "(XWayland) is open to run on instead");
            return 1;
        }
        if (forced != ForcedBackend::X11) return 0;  // the run ends as it always has without a display
        Say(programName, "--x11: cannot open the X display ($DISPLAY)");
        return 2;
    }
    // A compositor without the layer shell that has an X display beside it
    // runs it as XWayland (whose own mark, its extension, came later).
    if (!ServerIsXWayland() && probe != WaylandProbe::NoLayerShell) return 0;
    if (kind == RunKind::Root) {
        Say(programName, "--root on XWayland needs a screen-saver daemon's window; without one it would cover the screen");
        return 2;
    }
    SetXWaylandFallback(true);
    Say(programName, probe == WaylandProbe::NoLayerShell
                         ? "on XWayland (no layer shell): a full-screen window over a black picture"
                         : "on XWayland: a full-screen window over a black picture");
    return 0;
}

}  // namespace

int ChooseDisplayBackend(ForcedBackend forced, RunKind kind, const std::string& programName) {
    if (kind == RunKind::Other) {
        if (forced != ForcedBackend::Wayland) return 0;
        Say(programName, "--wayland: only the full-screen saver and --root run on Wayland");
        return 2;
    }
    if (forced == ForcedBackend::X11) return ChooseX11(forced, kind, WaylandProbe::NoCompositor, programName);
    WaylandProbe probe = ConnectWayland();
    if (probe == WaylandProbe::Ready) {
        UseDisplayBackend(DisplayBackend::Wayland,
                          kind == RunKind::Root ? WaylandRole::Background : WaylandRole::FullScreen);
        return 0;
    }
    if (forced == ForcedBackend::Wayland) return ForcedWaylandFailure(probe, programName);
    return ChooseX11(forced, kind, probe, programName);
}

}  // namespace lumo
