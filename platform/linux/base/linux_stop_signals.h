// Stop signals (SIGTERM, SIGINT, SIGHUP) end the program in an orderly way,
// exit code 0, whenever they come: the handlers are set first thing in
// main, and each signal wakes the message loop through a self-pipe.
#pragma once

namespace lumo {

// Sets the handlers; later calls do nothing.
void InstallLifetimeHandlers();
// The pipe's read end the message loop polls; -1 before installation.
int SignalPipeFd();
// Drains the pipe; true when a signal came since the last call.
bool TakeSignalRequest();
// True once any stop signal has come, for code that waits outside the
// message loop and must give up promptly. Never cleared.
bool StopRequested();

}  // namespace lumo
