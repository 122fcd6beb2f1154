// A small program over the window layer for tests that need a process of
// their own: "fullscreen" shows a full-screen window and runs the message
// loop until it is destroyed; "messagebox CAPTION TEXT" shows a message box
// and exits with its result. It prints "ready" once its window is up.
#include <cstdio>
#include <cstring>

#include "platform/win32.h"

namespace {

LRESULT CALLBACK FullScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_SETCURSOR) {
        SetCursor(nullptr);
        return TRUE;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

int RunFullScreen() {
    WNDCLASS description{};
    description.lpfnWndProc = FullScreenProc;
    description.lpszClassName = "LumoTestProgram";
    description.hCursor = LoadCursor(GetModuleHandleA(nullptr), MAKEINTRESOURCE(102));
    if (!RegisterClass(&description)) return 2;
    HWND window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "LumoTestProgram", "", WS_POPUP | WS_VISIBLE, 0,
                                 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                 nullptr, nullptr);
    if (!window) return 3;
    SetTimer(window, 1, 32, nullptr);
    printf("ready\n");
    fflush(stdout);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int(msg.wParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && strcmp(argv[1], "fullscreen") == 0) return RunFullScreen();
    if (argc >= 4 && strcmp(argv[1], "messagebox") == 0) {
        printf("ready\n");
        fflush(stdout);
        return MessageBox(nullptr, argv[3], argv[2], MB_OK | MB_ICONEXCLAMATION);
    }
    return 64;
}
