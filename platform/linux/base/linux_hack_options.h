// The Linux command-line options: those a screen-saver daemon (xscreensaver
// and its kin) passes to a hack (--root, --window-id ID, --count N, with one
// or two leading dashes for the window options as xscreensaver's own hacks
// take them, and --scale N, which its settings page offers) and the user's
// own (--help, --version, --add-to-xscreensaver).
// They are read before the Windows switches and only when the first argument
// is one of them or another long "--name", so every Windows switch (and
// every argument the Windows program ends on at once) keeps its meaning.
// Without arguments but with $XSCREENSAVER_WINDOW set (a locker's saver),
// the run is a hack's in that window. The options are one table in the
// source file; a new option is a line there.
#pragma once

#include <string>

namespace lumo {

// The window system a run asks for: chosen for it, or forced by --x11 or --wayland.
enum class ForcedBackend { Automatic, X11, Wayland };

struct HackOptions {
    enum class Action {
        WindowsSwitches,    // not ours: the Windows switches decide
        Run,                // run as a hack (or full screen when no window was named)
        Help,
        Version,
        AddToXscreensaver,  // add the hack to ~/.xscreensaver, then end
        Error,              // `error` says what was wrong
    };
    enum class Target {
        FullScreen,  // no window named: the program's own full-screen window
        Root,        // --root without $XSCREENSAVER_WINDOW: the root window
        Window,      // --window-id, or --root with $XSCREENSAVER_WINDOW
    };
    Action action = Action::WindowsSwitches;
    Target target = Target::FullScreen;
    unsigned long windowId = 0;
    int characterCount = -1;  // 1 to 9 when --count was given
    ForcedBackend backend = ForcedBackend::Automatic;
    int firstSwitch = 0;  // WindowsSwitches after --x11 or --wayland: argv's index of the switch
    int characterScale = 0;   // 1 to 4 when --scale was given; 0: chosen from each monitor's density
    std::string error;
};

// Reads argv (argv[0] is the program); xscreensaverWindow is the value of
// $XSCREENSAVER_WINDOW, or null when it is not set.
HackOptions ParseHackOptions(int argc, const char* const* argv, const char* xscreensaverWindow);

// A window id in decimal or 0x hex, the whole text, up to 32 bits; false
// for anything else.
bool ParseWindowId(const std::string& text, unsigned long* id);

// The --help text, for a program called `name`.
std::string HackUsage(const std::string& name);

}  // namespace lumo
