// One run of the built program for the whole-program tests (saver_run.h).
#include "support/saver_run.h"

#include <X11/Xutil.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace lumo_test {

// Drives one run of the program per test and looks at it from outside, through its exit code, its
// windows and its store file. SetUp or StartServer connects the client x, Run starts the program
// with home_ as its settings folder, and the window searches then go through x. Run must come
// before StillRunning or EndsWithZero, which share ended_ and exitCode_. A store meant to be there
// at startup has to be written before Run.
void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool PollUntil(const std::function<bool()>& found, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (found()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        Pause(20);
    }
}

// Xlib allocates both strings, so the class is copied out before they are freed.
std::string ClassOf(Display* display, Window window) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) return "";
    std::string resClass = hint.res_class ? hint.res_class : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return resClass;
}

void SaverRun::SetUp() {
    home_ = scratch_.Path();
    ASSERT_FALSE(home_.empty());
    if (XvfbEnvironment::Server()) {
        x = std::make_unique<X11Client>();
        ASSERT_NE(x->display(), nullptr);
    }
}

void SaverRun::TearDown() {
    // The program goes first, while its display and folder still exist; the client then
    // disconnects before a private server stops.
    program.reset();
    x.reset();
    server.reset();
    scratch_.Remove();
}

void SaverRun::StartServer(const std::vector<std::string>& screens) {
    x.reset();
    server = std::make_unique<XvfbServer>(screens, true);
    ASSERT_TRUE(server->Running()) << "Xvfb refused " << screens[0];
    x = std::make_unique<X11Client>();
    ASSERT_NE(x->display(), nullptr);
}

// The entries appended here come last and are set in order, so they win over a caller's entry of
// the same name.
void SaverRun::Run(const std::vector<std::string>& arguments, std::vector<std::string> environment) {
    if (server) environment.push_back("DISPLAY=" + server->DisplayName());
    environment.push_back("XDG_CONFIG_HOME=" + home_);
    environment.push_back(LeakSuppressionsOption());
    // Assigning alone would start the new program before the old one was killed.
    program.reset();
    program = std::make_unique<ChildProcess>(BuiltProgram("lumo-saver"), arguments, environment, limits);
    ended_ = false;
    exitCode_ = -1;
    ASSERT_TRUE(program->Started());
}

::testing::AssertionResult SaverRun::EndsWithZero(int timeoutMs) {
    if (StillRunning(timeoutMs)) return ::testing::AssertionFailure() << "still running";
    if (exitCode_ != 0) return ::testing::AssertionFailure() << "exit code " << exitCode_;
    return ::testing::AssertionSuccess();
}

bool SaverRun::StillRunning(int forMs) {
    // After the child is reaped, Wait returns false, which would read as still running; ended_
    // remembers the result.
    if (!ended_) ended_ = program->Wait(forMs, &exitCode_);
    return !ended_;
}

Window SaverRun::FindSaverWindow(int timeoutMs) {
    Window shown = 0;
    PollUntil(
        [&] {
            for (Window window : x->Stacking()) {
                // The class only has to begin with "Afx:". Stacking runs bottom to top, so the
                // lowest viewable match is taken.
                if (ClassOf(x->display(), window).rfind("Afx:", 0) == 0 && x->Geometry(window).viewable) {
                    shown = window;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return shown;
}

bool SaverRun::MessageBoxShown() {
    for (Window window : x->Stacking()) {
        if (ClassOf(x->display(), window) == "LumoMessageBox" && x->Geometry(window).viewable) return true;
    }
    return false;
}

void SaverRun::MoveMouse() {
    // The first move sets a known resting place, and the second goes 50 right and 30 down from it.
    x->MovePointer(10, 10);
    Pause(100);
    x->MovePointer(60, 40);
}

void SaverRun::WriteStore(const std::string& text) const {
    std::filesystem::create_directories(StoreFolder());
    std::ofstream(StorePath(), std::ios::binary) << text;
}

std::string SaverRun::ReadStore() const {
    // A missing file reads as an empty string.
    std::ifstream file(StorePath(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string SaverRun::StoreWith(const std::string& valueLines) {
    return "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n" + valueLines;
}

}  // namespace lumo_test
