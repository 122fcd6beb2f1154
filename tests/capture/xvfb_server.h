// A private Xvfb for the X tests: started on a free display (the server
// picks it), made the process's $DISPLAY, and stopped when the object goes,
// also when a test fails or the test process dies.
#pragma once

#include <sys/types.h>

#include <string>

namespace capture_test {

class XvfbServer {
public:
    // `withSharedMemory` false starts the server without MIT-SHM.
    XvfbServer(int width, int height, int depth, bool withSharedMemory = true);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return pid_ > 0 && !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace capture_test
