// Stop signals (SIGTERM, SIGINT, SIGHUP) end the program in an orderly way
// whenever they come: the handlers are set first thing in main, and each
// signal wakes the message loop through a self-pipe. The program then ends
// with exit code 0, or, as a daemon's hack, by the signal itself.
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
// The first stop signal that came, or 0.
int FirstStopSignal();
// Ends the process by `signal` with its default action, as if no handler had
// been set; returns only when that did not end it.
void EndBySignal(int signal);

}  // namespace lumo
