// The Windows entry point: the system calls WinMain, which runs the
// framework's entry.
#include "../framework/afx.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    return AfxWinMain(instance, previous, commandLine, showCommand);
}
