// The Linux entry point: sets the stop-signal handlers before anything else,
// so a stop at any moment of start-up ends the program as a normal exit
// does; records the command line as the C runtime does on Windows, then
// runs the framework's entry.
#include <cstdlib>
#include <cstring>

#include "../../framework/afx.h"
#include "anim/animation_tick.h"
#include "linux_stop_signals.h"

namespace {

// Benchmark-only: LUMO_BENCH_REDRAW_ALL=1 makes every tick erase, redraw and
// repaint every character's box, so that the cost of skipping what did not
// change can be measured on the same binary. Never set it in use.
void ApplyBenchmarkSwitches() {
    const char* redrawAll = getenv("LUMO_BENCH_REDRAW_ALL");
    if (redrawAll && strcmp(redrawAll, "1") == 0) SetUnchangedPicturesSkipped(false);
}

}  // namespace

int main(int argc, char** argv) {
    lumo::InstallLifetimeHandlers();
    __argc = argc;
    __argv = argv;
    ApplyBenchmarkSwitches();
    return AfxWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
}
