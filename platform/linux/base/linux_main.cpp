// The Linux entry point: records the command line as the C runtime does on
// Windows, then runs the framework's entry.
#include "../../framework/afx.h"

int main(int argc, char** argv) {
    __argc = argc;
    __argv = argv;
    return AfxWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
}
