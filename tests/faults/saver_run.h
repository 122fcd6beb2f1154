// One run of the built program for the fault tests: a private Xvfb with the
// screens a test asks for, a settings folder of its own (XDG_CONFIG_HOME),
// and helpers to read the store and find the saver's window.
#pragma once

#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/x11_client.h"
#include "support/xvfb_server.h"

namespace faults {

void Pause(int milliseconds);

class SaverRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A server with these screens ("WIDTHxHEIGHTxDEPTH"), and a client of it.
    void StartServer(const std::vector<std::string>& screens = {"320x240x24"});
    void Run(const std::vector<std::string>& arguments);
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

    std::string home_;
    std::unique_ptr<lumo_test::XvfbServer> server;
    std::unique_ptr<lumo_test::X11Client> x;
    std::unique_ptr<lumo_test::ChildProcess> program;

private:
    // Set once a wait has seen the program end.
    bool ended_ = false;
    int exitCode_ = -1;
};

}  // namespace faults
