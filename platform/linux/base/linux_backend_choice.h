// The Linux entry's choice of window system for a run. The full-screen
// saver and --root run on a Wayland compositor that offers the layer
// shell; everything else (the dialog, the password message, the preview,
// every window a daemon hands over) runs on X, where its hosts are.
// --x11 and --wayland force one; a forced one that cannot start is an error.
#pragma once

#include <string>

#include "linux_hack_options.h"

namespace lumo {

enum class RunKind {
    FullScreen,  // /s, or --count on its own
    Root,        // --root with no daemon's window
    Other,       // the dialog, the password message, the preview, a hosted window
};

// Makes the choice; 0 to go on, else the exit code, after one line on
// standard error saying why.
int ChooseDisplayBackend(ForcedBackend forced, RunKind kind, const std::string& programName);

}  // namespace lumo
