// TEMPORARY: see saver_test_display.h.
#include "saver_test_display.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Finds a display number that looks free, forks an Xvfb on it and points DISPLAY there once the
// server's socket appears. The child's pid is shared with the exit handler, which stops and reaps
// it. The search runs on the first query, and later queries return its stored result.
pid_t serverPid = 0;

void StopServer() {
    if (serverPid > 0) {
        kill(serverPid, SIGTERM);
        waitpid(serverPid, nullptr, 0);
        serverPid = 0;
    }
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

bool StartServer() {
    // The pid spreads test processes running side by side over starting numbers 140 to 639: pid
    // 1234 starts at 374.
    for (int number = 140 + int(getpid() % 500); number < 1400; ++number) {
        std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (Exists(lock) || Exists(socket)) continue;
        std::string display = ":" + std::to_string(number);
        pid_t pid = fork();
        if (pid == 0) {
            freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr);
            // _exit ends a child whose exec failed without running exit handlers copied from the
            // parent.
            _exit(127);
        }
        if (pid < 0) return false;
        // Up to 100 polls, 50 ms apart: about five seconds per number.
        for (int wait = 0; wait < 100; ++wait) {
            if (Exists(socket)) {
                serverPid = pid;
                atexit(StopServer);
                setenv("DISPLAY", display.c_str(), 1);
                usleep(100000);
                return true;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // that number was taken after all
            usleep(50000);
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    return false;
}

}  // namespace

bool TestDisplayAvailable() {
    static bool started = StartServer();
    return started;
}
