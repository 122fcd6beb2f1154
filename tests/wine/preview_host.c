/* A stand-in for the display settings' preview: opens a window, prints its
 * handle in decimal, starts the saver with "/p <handle>", keeps the window
 * for a while, destroys it and reports whether the saver ended with it.
 *
 *   preview_host.exe <saver.scr> [milliseconds the window lives]
 *   preview_host.exe - [milliseconds]     only shows the window
 *
 * Prints "hwnd <n>" when the window is up; half-way through its life
 * "child <width> <height> <1 if the saver's process owns it>" for each child
 * window it then has; then "exit <code>" once the saver has ended, or
 * "still running" when it outlived the window by 10 seconds. Exits with 0
 * only when the saver ended on its own with code 0. The window's client area
 * is 320 by 240 pixels at 100, 100 of the screen, filled with magenta. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        KillTimer(window, 1);
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static HWND CreateHostWindow(void) {
    WNDCLASSA windowClass = {0};
    windowClass.lpfnWndProc = HostProc;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));
    windowClass.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    windowClass.lpszClassName = "LumoPreviewHost";
    if (!RegisterClassA(&windowClass)) return NULL;
    return CreateWindowExA(0, "LumoPreviewHost", "Lumo preview host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                           100, 100, 320, 240, NULL, NULL, windowClass.hInstance, NULL);
}

static DWORD saverProcessId;

static BOOL CALLBACK ReportChild(HWND child, LPARAM unused) {
    RECT area;
    DWORD owner = 0;
    (void)unused;
    GetClientRect(child, &area);
    GetWindowThreadProcessId(child, &owner);
    printf("child %ld %ld %d\n", area.right - area.left, area.bottom - area.top, owner == saverProcessId);
    return TRUE;
}

/* Pumps messages until `process` ends or `milliseconds` pass; TRUE when it ended. */
static BOOL PumpUntilExit(HANDLE process, DWORD milliseconds) {
    DWORD start = GetTickCount();
    for (;;) {
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= milliseconds) return FALSE;
        DWORD woke = MsgWaitForMultipleObjects(1, &process, FALSE, milliseconds - elapsed, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) return TRUE;
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: preview_host <saver.scr> [milliseconds]\n");
        return 2;
    }
    DWORD lifetime = argc > 2 ? (DWORD)strtoul(argv[2], NULL, 10) : 5000;
    HWND window = CreateHostWindow();
    if (!window) {
        fprintf(stderr, "cannot create the host window\n");
        return 2;
    }
    UpdateWindow(window);
    char commandLine[MAX_PATH + 64];
    snprintf(commandLine, sizeof commandLine, "\"%s\" /p %lld", argv[1], (long long)(INT_PTR)window);
    printf("hwnd %lld\n", (long long)(INT_PTR)window);
    fflush(stdout);

    if (strcmp(argv[1], "-") == 0) {
        SetTimer(window, 1, lifetime, NULL);
        MSG message;
        while (IsWindow(window) && GetMessageA(&message, NULL, 0, 0) > 0) DispatchMessageA(&message);
        return 0;
    }

    STARTUPINFOA startup = {sizeof startup};
    PROCESS_INFORMATION saver;
    if (!CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &saver)) {
        fprintf(stderr, "cannot start %s: error %lu\n", argv[1], GetLastError());
        return 2;
    }
    saverProcessId = saver.dwProcessId;
    BOOL endedEarly = PumpUntilExit(saver.hProcess, lifetime / 2);
    EnumChildWindows(window, ReportChild, 0);
    endedEarly = endedEarly || PumpUntilExit(saver.hProcess, lifetime - lifetime / 2);
    if (endedEarly) printf("ended early\n");
    fflush(stdout);
    DestroyWindow(window);
    if (!PumpUntilExit(saver.hProcess, 10000)) {
        printf("still running\n");
        TerminateProcess(saver.hProcess, 1);
        return 1;
    }
    DWORD code = 1;
    GetExitCodeProcess(saver.hProcess, &code);
    printf("exit %lu\n", code);
    return code == 0 ? 0 : 1;
}
