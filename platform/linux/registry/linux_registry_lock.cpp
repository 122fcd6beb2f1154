// The writers' lock: flock on user.reg.lock, waited for a bounded time, so a
// process that holds it for ever (stopped, or hung) cannot hang every
// writer, and a stop signal ends the wait at once.
#include <poll.h>
#include <sys/file.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "../base/linux_stop_signals.h"
#include "linux_registry_fs.h"
#include "../layer_state.h"

namespace lumo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFirstWait = std::chrono::milliseconds(2000);
// Once a wait ran out, the holder is likely stuck: later writes in this
// run give up sooner rather than add two seconds each.
constexpr auto kLaterWait = std::chrono::milliseconds(200);
constexpr int kPollMilliseconds = 10;

// Sleeps one slice, waking early when a stop signal arrives.
void SleepOneSlice() {
    pollfd signalPipe{SignalPipeFd(), POLLIN, 0};
    poll(&signalPipe, signalPipe.fd >= 0 ? 1 : 0, kPollMilliseconds);
}

}  // namespace

bool LockStoreWithin(int lockFd) {
    std::atomic<bool>& waitRanOut = Layer().registryLockWaitRanOut;
    const auto deadline = Clock::now() + (waitRanOut ? kLaterWait : kFirstWait);
    for (;;) {
        if (flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        // A stopping program writes what it can at once, and nothing else.
        if (StopRequested()) return false;
        if (Clock::now() >= deadline) {
            waitRanOut = true;
            return false;
        }
        SleepOneSlice();
    }
}

}  // namespace lumo
