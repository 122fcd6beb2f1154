/*
 * Runs an Xvfb server as a child process and points DISPLAY at it. The constructor forks, the
 * child executes the server, and the parent reads the display number from a pipe. The destructor
 * ends the child and waits for it. If no number arrives, display_ and DISPLAY are left unset here.
 */
#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace capture_test {

XvfbServer::XvfbServer(int width, int height, int depth, bool withSharedMemory) {
    int ready[2];
    if (pipe(ready) != 0) return;
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    std::string fd = std::to_string(ready[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the test process
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        if (withSharedMemory)
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
        else
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-extension", "MIT-SHM", static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent held this write end, a child that exits early would give no end of file,
    // and the loop below would wait its full 10 seconds.
    close(ready[1]);
    if (pid_ < 0) {
        close(ready[0]);
        return;
    }
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
}

XvfbServer::~XvfbServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Reaps the child so that no zombie process remains.
    waitpid(pid_, &status, 0);
}

}  // namespace capture_test
