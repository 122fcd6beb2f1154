// Shared pieces of the window-system tests: one Xvfb for the test program
// (the layer keeps one X connection per process), a window procedure that
// logs every message, and pumping the queue until something happens.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/win32.h"
#include "support/x11_client.h"
#include "support/xvfb_server.h"

// Suite names carry the screen depth (WindowTestDepth24), so the three test
// programs' cases stay apart in CTest.
#define LUMO_PASTE_(a, b) a##b
#define LUMO_PASTE(a, b) LUMO_PASTE_(a, b)
#define DEPTH_SUITE(name) LUMO_PASTE(name, LUMO_PASTE(Depth, LUMO_TEST_DEPTH))
// INSTANTIATE_TEST_SUITE_P with the suite name expanded first.
#define INSTANTIATE_DEPTH_SUITE_P(prefix, suite, ...) INSTANTIATE_TEST_SUITE_P(prefix, suite, __VA_ARGS__)

namespace lumo_test {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct LoggedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<LoggedMessage>& MessageLog();
// Messages of one kind from the log, in order.
std::vector<LoggedMessage> Logged(UINT message);
// Index in the log of the first message of a kind at or after start, or -1.
int FindLogged(UINT message, size_t start = 0);

// Optional per-test behaviour: return true and set *result to handle a message.
using MessageHook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
void SetMessageHook(MessageHook hook);

// The class "LumoTest" with the logging procedure (registered once).
LPCSTR TestClass();
HWND CreateFullScreenWindow();

// Dispatches messages until predicate holds or timeoutMs passes.
bool PumpUntil(const std::function<bool()>& predicate, int timeoutMs = 2000);
void PumpFor(int milliseconds);

}  // namespace lumo_test
