// The logging window procedure, the message pump and the test program's Xvfb.
#include "x11_test_support.h"

#include <chrono>
#include <thread>

#include "support/layer_environment.h"

namespace lumo_test {

namespace {

// Records the messages that reach windows of the test class and lets a case step in before default
// handling. PumpUntil dispatches from the queue to LoggingProc, which appends to the log, asks the
// hook and then falls back to DefWindowProc. The log and the hook are plain globals shared by the
// cases, so a case must clear what an earlier one left.
std::vector<LoggedMessage> messageLog;
MessageHook messageHook;

LRESULT CALLBACK LoggingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before handling, so messages sent from within the hook or the default procedure
    // follow the one that caused them, and messages the hook handles are logged as well.
    messageLog.push_back(LoggedMessage{window, message, wParam, lParam});
    LRESULT result = 0;
    if (messageHook && messageHook(window, message, wParam, lParam, &result)) return result;
    return DefWindowProc(window, message, wParam, lParam);
}

::testing::Environment* const xvfb =
    lumo_test::AddXvfbWithFreshLayerPerCase(kScreenWidth, kScreenHeight, LUMO_TEST_DEPTH);

}  // namespace

std::vector<LoggedMessage>& MessageLog() { return messageLog; }

// Returns copies, which stay valid when the log is cleared or grows.
std::vector<LoggedMessage> Logged(UINT message) {
    std::vector<LoggedMessage> found;
    for (const LoggedMessage& logged : messageLog)
        if (logged.message == message) found.push_back(logged);
    return found;
}

// To find the next match, pass the previous index plus one.
int FindLogged(UINT message, size_t start) {
    for (size_t i = start; i < messageLog.size(); ++i)
        if (messageLog[i].message == message) return int(i);
    return -1;
}

// Passing nullptr leaves the function empty, which LoggingProc treats as no hook.
void SetMessageHook(MessageHook hook) { messageHook = std::move(hook); }

// Registered again after each case's layer reset.
LPCSTR TestClass() {
    WNDCLASS known;
    if (!GetClassInfo(GetModuleHandleA(nullptr), "LumoTest", &known)) {
        WNDCLASS description{};
        description.style = CS_HREDRAW | CS_VREDRAW;
        description.lpfnWndProc = LoggingProc;
        description.hCursor = LoadCursor(GetModuleHandleA(nullptr), MAKEINTRESOURCE(102));
        description.lpszClassName = "LumoTest";
        RegisterClass(&description);
    }
    return "LumoTest";
}

HWND CreateFullScreenWindow() {
    return CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TestClass(), "",
                          WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
                          GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
}

bool PumpUntil(const std::function<bool()>& predicate, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            // Tested after each message, so pumping stops at the one that fulfils the condition
            // and later ones stay queued.
            if (predicate()) return true;
        }
        // Catches conditions that change without a message. It comes before the deadline, so even
        // a timeout of 0 gets one test.
        if (predicate()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The predicate never holds, so the pump runs its full time.
void PumpFor(int milliseconds) {
    PumpUntil([] { return false; }, milliseconds);
}

}  // namespace lumo_test

// Fontconfig keeps its configuration and caches for the life of the process
// and frees them only in FcFini, which Xft never calls; that is not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
