// Timers. Each keeps its period on the monotonic clock; as on Windows a due
// timer yields one WM_TIMER when the queue is otherwise empty, and ticks
// missed during a stall are dropped rather than delivered in a burst.
// Ticks the program called quiet (platform/quiet_ticks.h) are the
// exception: the wait sleeps through them, and each is delivered later,
// before any other message, so none is lost and none runs after what came
// later than its time.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "../../quiet_ticks.h"
#include "x11_window_state.h"

using namespace lumo;

namespace {

// As on Windows (USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM).
constexpr UINT kMinimumPeriod = 10;
constexpr UINT kMaximumPeriod = 0x7FFFFFFF;

// Test-only: LUMO_TEST_FAIL_SETTIMER=1 makes every SetTimer fail, so the
// program's handling of a refused timer can be exercised. Never set it in use.
bool TimersRefusedForTest() {
    const char* value = getenv("LUMO_TEST_FAIL_SETTIMER");
    return value && strcmp(value, "1") == 0;
}

Timer* FindTimer(HWND window, UINT_PTR id) {
    for (Timer& timer : Windows().timers)
        if (timer.window == window && timer.id == id) return &timer;
    return nullptr;
}

uint64_t PeriodMicros(const Timer& timer) { return uint64_t(timer.period) * 1000u; }

// The first tick that is not a quiet one: the time the wait must end.
uint64_t WakeTime(const Timer& timer) {
    const uint64_t period = PeriodMicros(timer);
    if (timer.quietTicks > (UINT64_MAX - timer.due) / period) return UINT64_MAX;
    return timer.due + uint64_t(timer.quietTicks) * period;
}

// The earliest of the timers that are due at `now` and pass the filter,
// among the ones with quiet ticks owed or among the others.
Timer* EarliestDue(uint64_t now, HWND filter, bool owed) {
    Timer* earliest = nullptr;
    for (Timer& timer : Windows().timers) {
        if (timer.due > now || (filter && timer.window != filter) || (timer.quietTicks > 0) != owed) continue;
        if (!earliest || timer.due < earliest->due) earliest = &timer;
    }
    return earliest;
}

void FillTimerMessage(const Timer& timer, MSG* msg) {
    *msg = MSG{};
    msg->hwnd = timer.window;
    msg->message = WM_TIMER;
    msg->wParam = WPARAM(timer.id);
    msg->lParam = LPARAM(reinterpret_cast<uintptr_t>(timer.proc));
    msg->time = GetTickCount();
}

}  // namespace

namespace lumo {

uint64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

bool NextTimerDue(uint64_t* due) {
    bool any = false;
    for (const Timer& timer : Windows().timers) {
        if (!any || WakeTime(timer) < *due) *due = WakeTime(timer);
        any = true;
    }
    return any;
}

bool TakeOwedTick(uint64_t now, HWND filter, MSG* msg, bool remove) {
    Timer* owed = EarliestDue(now, filter, true);
    if (!owed) return false;
    // Another timer's tick due before it goes first, as it would have had
    // the thread woken for each at its time.
    Timer* other = EarliestDue(now, filter, false);
    if (other && other->due < owed->due) return TakeDueTimer(now, filter, msg, remove);
    FillTimerMessage(*owed, msg);
    if (remove) {
        // Exactly one period: every quiet tick is delivered, none dropped.
        owed->due += PeriodMicros(*owed);
        --owed->quietTicks;
    }
    return true;
}

bool TakeDueTimer(uint64_t now, HWND filter, MSG* msg, bool remove) {
    Timer* earliest = EarliestDue(now, filter, false);
    if (!earliest) return false;
    FillTimerMessage(*earliest, msg);
    if (remove) {
        // The next tick stays on the timer's original grid, after now.
        uint64_t period = PeriodMicros(*earliest);
        uint64_t missed = (now - earliest->due) / period;
        earliest->due += (missed + 1) * period;
    }
    return true;
}

void KillWindowTimers(HWND window) {
    auto& timers = Windows().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window; }),
                 timers.end());
}

}  // namespace lumo

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (TimersRefusedForTest()) return 0;
    if (window && !FindWindowRecord(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    UINT period = std::clamp(elapse, kMinimumPeriod, kMaximumPeriod);
    WindowSystem& state = Windows();
    if (!window) {
        // A thread timer gets a fresh identifier unless it names one of its own.
        if (!FindTimer(nullptr, id)) id = state.nextThreadTimerId++;
    }
    uint64_t due = MonotonicMicros() + uint64_t(period) * 1000u;
    // As on Windows, setting an existing timer again restarts it with the new period.
    if (Timer* existing = FindTimer(window, id)) {
        existing->period = period;
        existing->due = due;
        existing->proc = proc;
        existing->quietTicks = 0;
    } else {
        state.timers.push_back(Timer{window, id, period, due, proc});
    }
    return window && id == 0 ? 1 : id;
}

BOOL SetQuietTicks(HWND window, UINT_PTR timerId, UINT quietTicks) {
    Timer* timer = FindTimer(window, timerId);
    if (!timer) return FALSE;
    timer->quietTicks = quietTicks;
    return TRUE;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& timers = Windows().timers;
    auto found = std::find_if(timers.begin(), timers.end(),
                              [&](const Timer& t) { return t.window == window && t.id == id; });
    if (found == timers.end()) return FALSE;
    timers.erase(found);
    return TRUE;
}
