// A private Xvfb for one test program: started on a free display number of
// its own choosing, with the given screen size and depth; DISPLAY is set
// for this process (and the children it starts). The server is killed when
// the object goes, also when a test fails.
//
// A test program uses one server for all its tests: create it in a gtest
// Environment (see XvfbEnvironment, and AddXvfbWithFreshLayerPerCase in
// layer_environment.h) or in main, before any X call.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace lumo_test {

class XvfbServer {
public:
    // setDisplay false leaves DISPLAY alone (a second server for one test);
    // sharedMemory false starts the server without MIT-SHM.
    XvfbServer(int width, int height, int depth, bool setDisplay = true, bool sharedMemory = true);
    // One screen for each "WIDTHxHEIGHTxDEPTH" entry, numbered from 0; the
    // extra arguments go to the server as they are ("+xinerama").
    XvfbServer(const std::vector<std::string>& screens, bool setDisplay, bool sharedMemory = true,
               const std::vector<std::string>& extraArguments = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool Running() const { return pid_ > 0; }
    const std::string& DisplayName() const { return display_; }
    pid_t Pid() const { return pid_; }
    // Kills the server at once (for tests of a lost connection).
    void Kill();

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Starts one Xvfb for the whole test program.
class XvfbEnvironment : public ::testing::Environment {
public:
    XvfbEnvironment(int width, int height, int depth, bool sharedMemory = true)
        : width_(width), height_(height), depth_(depth), sharedMemory_(sharedMemory) {}
    void SetUp() override;
    void TearDown() override;
    static XvfbServer* Server();

private:
    int width_, height_, depth_;
    bool sharedMemory_;
};

}  // namespace lumo_test
