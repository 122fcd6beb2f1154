// Starting and stopping the private Xvfb.
#include "support/xvfb_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace lumo_test {

namespace {

long LockHolder(int number) {
    std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    FILE* file = fopen(lock.c_str(), "r");
    if (!file) return 0;
    long holder = 0;
    if (fscanf(file, "%ld", &holder) != 1) holder = 0;
    fclose(file);
    return holder;
}

// A lock whose server is gone is stale: Xvfb replaces it itself.
bool DisplayNumberInUse(int number) {
    long holder = LockHolder(number);
    return holder > 0 && (kill(pid_t(holder), 0) == 0 || errno == EPERM);
}

// The lock file names the server that holds a display number.
bool LockHeldBy(int number, pid_t pid) { return LockHolder(number) == long(pid); }

bool ServerAnswers(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return false;
    XCloseDisplay(connection);
    return true;
}

std::unique_ptr<XvfbServer> environmentServer;

}  // namespace

XvfbServer::XvfbServer(int width, int height, int depth, bool setDisplay) {
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    for (int number = 90; number < 190 && pid_ < 0; ++number) {
        if (DisplayNumberInUse(number)) continue;
        std::string display = ":" + std::to_string(number);
        pid_t child = fork();
        if (child < 0) return;
        if (child == 0) {
            // The server goes with this program even when it crashes.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int null = open("/dev/null", O_RDWR);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-ac",
                   "+extension", "MIT-SHM", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ready when it answers; gone when another server took the number first.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool ready = false;
        while (std::chrono::steady_clock::now() < deadline) {
            // Another test program may have started a server on this number first.
            if (LockHeldBy(number, child) && ServerAnswers(display)) {
                ready = true;
                break;
            }
            int status;
            if (waitpid(child, &status, WNOHANG) == child) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!ready) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            continue;
        }
        pid_ = child;
        display_ = display;
        if (setDisplay) setenv("DISPLAY", display.c_str(), 1);
    }
}

XvfbServer::~XvfbServer() { Kill(); }

// SIGTERM lets the server remove its lock file and socket; SIGKILL only if
// it does not end in time.
void XvfbServer::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (waitpid(pid_, nullptr, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

void XvfbEnvironment::SetUp() {
    environmentServer = std::make_unique<XvfbServer>(width_, height_, depth_);
    ASSERT_TRUE(environmentServer->Running()) << "Xvfb did not start";
}

void XvfbEnvironment::TearDown() { environmentServer.reset(); }

XvfbServer* XvfbEnvironment::Server() { return environmentServer.get(); }

}  // namespace lumo_test
