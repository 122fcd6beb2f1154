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
