// Ending on signals: SIGTERM, SIGINT and SIGHUP write to a pipe the message
// loop sleeps on, so the loop ends the program in an orderly way; which
// signal came first is kept, so that a hack can end by it afterwards.
#include "linux_stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t stopRequested = 0;
volatile sig_atomic_t firstSignal = 0;
// Set with every byte written, so the loop reads the pipe only when a
// signal came, and not on every pass.
volatile sig_atomic_t pipeWritten = 0;

void WriteToPipe(int signal) {
    if (!firstSignal) firstSignal = signal;
    stopRequested = 1;
    pipeWritten = 1;
    int saved = errno;
    char byte = 1;
    ssize_t ignored = write(pipeEnds[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

}  // namespace

namespace lumo {

void InstallLifetimeHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    if (pipe(pipeEnds) != 0) return;
    for (int end : pipeEnds) {
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    struct sigaction action {};
    action.sa_handler = WriteToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int SignalPipeFd() { return pipeEnds[0]; }

bool StopRequested() { return stopRequested != 0; }

int FirstStopSignal() { return firstSignal; }

void EndBySignal(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
}

bool TakeSignalRequest() {
    if (pipeEnds[0] < 0 || !pipeWritten) return false;
    // Cleared before the read: a signal that comes during it is read now or next time.
    pipeWritten = 0;
    char buffer[16];
    bool signalled = false;
    while (read(pipeEnds[0], buffer, sizeof buffer) > 0) signalled = true;
    return signalled;
}

}  // namespace lumo
