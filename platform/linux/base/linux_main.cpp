// The Linux entry point: sets the stop-signal handlers before anything else,
// so a stop at any moment of start-up ends the program as a normal exit
// does; reads the hack options a screen-saver daemon passes (before the
// Windows switches, which keep their meaning); records the command line as
// the C runtime does on Windows, then runs the framework's entry. A run
// that found no display says so; a hack stopped by a signal ends by it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../../framework/afx.h"
#include "app/command_line.h"
#include "linux_add_to_xscreensaver.h"
#include "linux_backend.h"
#include "linux_backend_choice.h"
#include "linux_hack_options.h"
#include "linux_stop_signals.h"
#include "../x11/x11_connection.h"
#include "../x11/x11_saver_host.h"

#ifndef LUMO_VERSION
#define LUMO_VERSION "unknown"
#endif

namespace {

std::string BaseName(const char* path) {
    if (!path || !*path) return "lumo-saver";
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

char fullScreenSwitch[] = "/s";

// Drawing into a window another program owns and watches: a daemon's or a
// settings program's, or the Windows preview's host. Such a run ends with 0
// when its window or display is gone, since its host has gone too.
bool Hosted(const lumo::HackOptions& options, int argc, char** argv) {
    if (options.action == lumo::HackOptions::Action::Run) return options.target == lumo::HackOptions::Target::Window;
    return argc >= 3 && MatchSwitch(argv[1], "p");
}

// A hack (a daemon's window, or the root) ends by the signal that stopped it,
// as daemons expect of their hacks; the program's own modes end with 0.
bool EndsBySignal(const lumo::HackOptions& options) {
    return options.action == lumo::HackOptions::Action::Run && options.target != lumo::HackOptions::Target::FullScreen;
}

void ReportMissingDisplay(const std::string& name) {
    const char* tried = lumo::X11DisplayTried();
    if (tried && *tried)
        fprintf(stderr, "%s: cannot open display '%s'\n", name.c_str(), tried);
    else
        fprintf(stderr, "%s: cannot open a display: $DISPLAY is not set\n", name.c_str());
}

// The end of a run, after the framework stored the seed.
int FinishRun(int exitCode, const lumo::HackOptions& options, bool hosted, const std::string& name) {
    if (lumo::X11DisplayMissing()) {
        ReportMissingDisplay(name);
        return hosted ? exitCode : 1;
    }
    if (EndsBySignal(options) && lumo::FirstStopSignal()) {
        fflush(nullptr);
        lumo::EndBySignal(lumo::FirstStopSignal());
    }
    return exitCode;
}

void RunExitHook() {
    if (CWinApp* app = AfxGetApp()) app->ExitInstance();
}

// What the run the arguments ask for needs of the window system.
lumo::RunKind RunKindOf(const lumo::HackOptions& options, int argc, char** argv) {
    if (options.action == lumo::HackOptions::Action::Run) {
        if (options.target == lumo::HackOptions::Target::FullScreen) return lumo::RunKind::FullScreen;
        return options.target == lumo::HackOptions::Target::Root ? lumo::RunKind::Root : lumo::RunKind::Other;
    }
    return argc > 1 && MatchSwitch(argv[1], "s") ? lumo::RunKind::FullScreen : lumo::RunKind::Other;
}

}  // namespace

int main(int argc, char** argv) {
    lumo::InstallLifetimeHandlers();
    lumo::HackOptions options = lumo::ParseHackOptions(argc, argv, getenv("XSCREENSAVER_WINDOW"));
    std::string name = BaseName(argc > 0 ? argv[0] : nullptr);
    // The Windows switch after --x11 or --wayland becomes the first argument.
    if (options.action == lumo::HackOptions::Action::WindowsSwitches && options.firstSwitch > 1) {
        argv[options.firstSwitch - 1] = argv[0];
        argv += options.firstSwitch - 1;
        argc -= options.firstSwitch - 1;
    }
    bool hosted = Hosted(options, argc, argv);
    if (options.action == lumo::HackOptions::Action::Run || options.action == lumo::HackOptions::Action::WindowsSwitches) {
        lumo::RunKind kind = RunKindOf(options, argc, argv);
        if (int failure = lumo::ChooseDisplayBackend(options.backend, kind, name)) return failure;
    }
    // On Wayland --root is a live background: the full-screen saver's
    // scenes on the background layer. It still ends as a hack does.
    lumo::HackOptions runOptions = options;
    if (lumo::OnWayland()) runOptions.target = lumo::HackOptions::Target::FullScreen;
    switch (options.action) {
        case lumo::HackOptions::Action::Help:
            fputs(lumo::HackUsage(name).c_str(), stdout);
            return 0;
        case lumo::HackOptions::Action::Version:
            printf("%s %s\n", name.c_str(), LUMO_VERSION);
            return 0;
        case lumo::HackOptions::Action::AddToXscreensaver:
            return lumo::AddToXscreensaver(name);
        case lumo::HackOptions::Action::Error:
            fprintf(stderr, "%s: %s\n", name.c_str(), options.error.c_str());
            return 2;
        case lumo::HackOptions::Action::Run: {
            lumo::RequestHackRun(runOptions);
            // Without a window to draw into, the run is the full-screen saver's.
            static char* runArguments[] = {argv[0], fullScreenSwitch, nullptr};
            argc = runOptions.target == lumo::HackOptions::Target::FullScreen ? 2 : 1;
            argv = runArguments;
            break;
        }
        case lumo::HackOptions::Action::WindowsSwitches: break;
    }
    __argc = argc;
    __argv = argv;
    // A lost X server ends the program at once; the exit hook needs no X,
    // so it still stores its seed then.
    lumo::SetConnectionLossHook(RunExitHook);
    int exitCode = AfxWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    lumo::SetConnectionLossHook(nullptr);  // the exit hook has run
    return FinishRun(exitCode, options, hosted, name);
}
