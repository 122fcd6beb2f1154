// The hosted run the Linux entry asks for from the hack options.
#pragma once

#include "../base/linux_hack_options.h"

namespace lumo {

// Records the run the options ask for (Action::Run): a host window (the root
// window for Target::Root) and the count.
void RequestHackRun(const HackOptions& options);

}  // namespace lumo
