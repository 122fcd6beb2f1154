// The Linux entry point: sets the stop-signal handlers before anything else,
// so a stop at any moment of start-up ends the program as a normal exit
// does; records the command line as the C runtime does on Windows, then
// runs the framework's entry.
#include "../../framework/afx.h"
#include "linux_stop_signals.h"

int main(int argc, char** argv) {
    lumo::InstallLifetimeHandlers();
    __argc = argc;
    __argv = argv;
    return AfxWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
}
