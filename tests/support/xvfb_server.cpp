// Starting and stopping the private Xvfb.
#include "support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace lumo_test {

namespace {

std::unique_ptr<XvfbServer> environmentServer;

}  // namespace

// The server chooses a free display number itself (-displayfd) and writes it
// once it accepts connections: servers that start at the same moment, or a
// stale lock file, then never make two of them share one number.
XvfbServer::XvfbServer(int width, int height, int depth, bool setDisplay, bool sharedMemory)
    : XvfbServer({std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth)}, setDisplay,
                 sharedMemory) {}

XvfbServer::XvfbServer(const std::vector<std::string>& screens, bool setDisplay, bool sharedMemory,
                       const std::vector<std::string>& extraArguments) {
    int ready[2];
    if (pipe(ready) != 0) return;
    std::string fd = std::to_string(ready[1]);
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", fd};
    for (size_t i = 0; i < screens.size(); ++i) arguments.insert(arguments.end(), {"-screen", std::to_string(i), screens[i]});
    // -noreset: a test program's cases connect one after another, and a server
    // that resets when its last client leaves refuses connections meanwhile.
    arguments.insert(arguments.end(),
                     {"-nolisten", "tcp", "-ac", "-noreset", sharedMemory ? "+extension" : "-extension", "MIT-SHM"});
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    if (child == 0) {
        close(ready[0]);
        // The server goes with this program even when it crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return;
    }
    pid_ = child;
    display_ = ":" + number;
    if (setDisplay) setenv("DISPLAY", display_.c_str(), 1);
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
    environmentServer = std::make_unique<XvfbServer>(width_, height_, depth_, true, sharedMemory_);
    // A failed assertion here would only skip every case, and CTest counts
    // skipped cases as no failure.
    if (!environmentServer->Running()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        std::exit(1);
    }
}

void XvfbEnvironment::TearDown() { environmentServer.reset(); }

XvfbServer* XvfbEnvironment::Server() { return environmentServer.get(); }

}  // namespace lumo_test
