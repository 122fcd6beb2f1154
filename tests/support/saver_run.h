// One run of the built program as the host starts it, for the tests of the
// whole program: a settings folder of its own (XDG_CONFIG_HOME), the test
// program's Xvfb or a private one a test starts with the screens it asks
// for, a second client of that server, and the waits and looks these tests
// share.
#pragma once

#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_folder.h"
#include "support/x11_client.h"
#include "support/xvfb_server.h"

namespace lumo_test {

void Pause(int milliseconds);
// Asks found() every 20 ms until it is true or timeoutMs have passed (at
// least once); true when it was.
bool PollUntil(const std::function<bool()>& found, int timeoutMs);
// The window's WM_CLASS class; empty when it has none.
std::string ClassOf(Display* display, Window window);

class SaverRun : public ::testing::Test {
protected:
    // A fresh settings folder, and a client of the test program's Xvfb
    // (XvfbEnvironment) when it has one.
    void SetUp() override;
    void TearDown() override;

    // A private server with these screens ("WIDTHxHEIGHTxDEPTH"), and a
    // client of it, in place of the test program's.
    void StartServer(const std::vector<std::string>& screens = {"320x240x24"});
    // Starts the program, under `limits`; a program still running from
    // before is killed.
    void Run(const std::vector<std::string>& arguments, std::vector<std::string> environment = {});
    // The program ended within the time with exit code 0 (so no signal and
    // no core dump ended it).
    ::testing::AssertionResult EndsWithZero(int timeoutMs = 3000);
    bool StillRunning(int forMs);

    // The program's viewable top-level saver window; 0 when none shows in time.
    Window FindSaverWindow(int timeoutMs = 5000);
    // Any viewable window of the program's message box.
    bool MessageBoxShown();
    // Ends a running full-screen saver the way a user does: a mouse move
    // away from where the pointer rests.
    void MoveMouse();

    std::string StorePath() const { return home_ + "/lumo-saver/user.reg"; }
    std::string StoreFolder() const { return home_ + "/lumo-saver"; }
    void WriteStore(const std::string& text) const;
    std::string ReadStore() const;
    // The store with the settings key and these value lines.
    static std::string StoreWith(const std::string& valueLines);

    ScratchFolder scratch_{"lumo-saver-run"};
    std::string home_;
    std::unique_ptr<XvfbServer> server;
    std::unique_ptr<X11Client> x;
    std::unique_ptr<ChildProcess> program;
    std::vector<ResourceLimit> limits;

private:
    // Set once a wait has seen the program end.
    bool ended_ = false;
    int exitCode_ = -1;
};

}  // namespace lumo_test
