// The hack options as a daemon, a locker or a user writes them, read before
// the Windows switches, which keep their meaning; and the helper runner's
// four endings.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_folder.h"
// After GoogleTest: it brings in Xlib.
#include "platform/linux/testing.h"

namespace {

using lumo::HackOptions;
using Action = HackOptions::Action;
using Target = HackOptions::Target;

// Builds the argument list a main function would get, with the program name at index 0. The vector
// is taken by value, so the insertion leaves the caller's table alone. No null pointer ends the
// array, so the parser has to go by the count. A null environment means the variable is unset.
HackOptions Parse(std::vector<const char*> arguments, const char* environment = nullptr) {
    arguments.insert(arguments.begin(), "lumo");
    return lumo::ParseHackOptions(int(arguments.size()), arguments.data(), environment);
}

// One command line with the result expected of it. The target, windowId and count are compared
// only when the action is Run; in the other rows they merely fill the columns.
struct OptionCase {
    const char* name;
    std::vector<const char*> arguments;
    // Null is an unset variable and "" a set but empty one; the rows expect both to mean that
    // there is no window. Text that is not a number gives an Error instead of being passed over.
    const char* xscreensaverWindow;
    Action action;
    Target target;
    unsigned long windowId;
    // -1 means that no count was asked for, which keeps it apart from a typed 0, an Error.
    int count;
};

class HackOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(HackOptionsTest, ReadsWhatTheCommandLineAsks) {
    const OptionCase& c = GetParam();
    HackOptions options = Parse(c.arguments, c.xscreensaverWindow);
    EXPECT_EQ(options.action, c.action) << options.error;
    // Without a Run there is no window to choose, so the rest of the row has nothing to say.
    if (c.action != Action::Run) return;
    EXPECT_EQ(options.target, c.target);
    EXPECT_EQ(options.windowId, c.windowId);
    EXPECT_EQ(options.characterCount, c.count);
}

// The rows fix which source wins and where the ranges end. An id on the command line beats the
// environment: 0x42 is taken over 0x99, and the count of 4 beside it is kept. A count of 9 passes
// while 0 and 10 fail, and "+3" fails although strtol would read it as 3. The id 4294967296 is
// 2^32, one more than 32 bits hold; a 64-bit unsigned long would store it, so the parser must
// check the limit itself. The names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Options, HackOptionsTest,
    ::testing::Values(
        OptionCase{"RootFromEnvironmentHex", {"--root"}, "0x600af0", Action::Run, Target::Window, 0x600af0, -1},
        OptionCase{"RootFromEnvironmentDecimal", {"-root"}, "6294256", Action::Run, Target::Window, 6294256, -1},
        OptionCase{"RootWithoutEnvironment", {"--root"}, nullptr, Action::Run, Target::Root, 0, -1},
        OptionCase{"WindowIdHex", {"--window-id", "0x1a"}, nullptr, Action::Run, Target::Window, 26, -1},
        OptionCase{"WindowIdUpperHex", {"-window-id", "0X1A"}, nullptr, Action::Run, Target::Window, 26, -1},
        OptionCase{"WindowIdInline", {"--window-id=4321"}, nullptr, Action::Run, Target::Window, 4321, -1},
        // The settings program appends the window to the page's own options.
        OptionCase{"WindowIdWinsOverRoot", {"--root", "--count", "4", "--window-id", "0x42"}, "0x99", Action::Run,
                   Target::Window, 0x42, 4},
        OptionCase{"CountAloneIsFullScreen", {"--count", "3"}, nullptr, Action::Run, Target::FullScreen, 0, 3},
        // Under a daemon, never a full-screen window of our own.
        OptionCase{"CountUnderADaemon", {"--count", "3"}, "0x31", Action::Run, Target::Window, 0x31, 3},
        OptionCase{"EmptyEnvironmentIsNoWindow", {"--root"}, "", Action::Run, Target::Root, 0, -1},
        OptionCase{"CountInline", {"--count=9", "--root"}, "77", Action::Run, Target::Window, 77, 9},
        // A locker's saver: no arguments, the window in the environment.
        OptionCase{"LockerSaver", {}, "0x200003", Action::Run, Target::Window, 0x200003, -1},
        OptionCase{"NoArgumentsIsTheDialog", {}, nullptr, Action::WindowsSwitches, Target::FullScreen, 0, -1},
        OptionCase{"EmptyEnvironmentIsTheDialog", {}, "", Action::WindowsSwitches, Target::FullScreen, 0, -1},
        // Every Windows switch and every argument Windows ends on is left alone.
        OptionCase{"ScreenSwitch", {"/s"}, "0x10", Action::WindowsSwitches, Target::FullScreen, 0, -1},
        OptionCase{"PreviewSwitch", {"/p", "1234"}, nullptr, Action::WindowsSwitches, Target::FullScreen, 0, -1},
        OptionCase{"DashCountIsTheConfigSwitch", {"-count", "4"}, nullptr, Action::WindowsSwitches,
                   Target::FullScreen, 0, -1},
        OptionCase{"DoubleDashS", {"--s"}, nullptr, Action::WindowsSwitches, Target::FullScreen, 0, -1},
        OptionCase{"DoubleDashAlone", {"--"}, nullptr, Action::WindowsSwitches, Target::FullScreen, 0, -1},
        // A one-letter Windows switch other than -h, and a word after one dash.
        OptionCase{"DashLetter", {"-x"}, nullptr, Action::WindowsSwitches, Target::FullScreen, 0, -1},
        OptionCase{"DashWord", {"-bogus"}, nullptr, Action::WindowsSwitches, Target::FullScreen, 0, -1},
        OptionCase{"DashHelpWithMore", {"-helpful"}, nullptr, Action::WindowsSwitches, Target::FullScreen, 0, -1},
        OptionCase{"RootWithValue", {"--root=1"}, nullptr, Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"HelpWithValue", {"--help=all"}, nullptr, Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"UnknownLongOption", {"--bogus"}, nullptr, Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"UnknownLongOptionBeforeASwitch", {"--bogus", "/s"}, nullptr, Action::Error, Target::FullScreen, 0,
                   -1},
        OptionCase{"UnknownLongOptionWithValue", {"--fps=30"}, nullptr, Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"Help", {"--help"}, nullptr, Action::Help, Target::FullScreen, 0, -1},
        OptionCase{"DashHelp", {"-help"}, nullptr, Action::Help, Target::FullScreen, 0, -1},
        OptionCase{"DashH", {"-h"}, nullptr, Action::Help, Target::FullScreen, 0, -1},
        OptionCase{"HelpBeforeAnUnknown", {"--help", "--bogus"}, nullptr, Action::Help, Target::FullScreen, 0, -1},
        OptionCase{"HelpAfterOthers", {"--root", "--help"}, nullptr, Action::Help, Target::FullScreen, 0, -1},
        OptionCase{"Version", {"--version"}, nullptr, Action::Version, Target::FullScreen, 0, -1},
        OptionCase{"CountZero", {"--count", "0"}, nullptr, Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"CountTen", {"--count", "10"}, nullptr, Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"CountSign", {"--count", "+3"}, nullptr, Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"CountMissing", {"--root", "--count"}, nullptr, Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"IdTooLarge", {"--window-id", "4294967296"}, nullptr, Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"IdHexWithoutDigits", {"--window-id", "0x"}, nullptr, Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"IdNegative", {"--window-id", "-5"}, nullptr, Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"GarbageEnvironment", {"--root"}, "window", Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"GarbageEnvironmentNoArguments", {}, "0xZZ", Action::Error, Target::FullScreen, 0, -1},
        OptionCase{"UnknownAfterOurs", {"--root", "--fps"}, nullptr, Action::Error, Target::FullScreen, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// --x11 and --wayland name the window system; on their own they ask for
// the full-screen saver, as --count does.
TEST(HackOptionsBackend, NamesTheWindowSystem) {
    struct Case {
        std::vector<const char*> arguments;
        Action action;
        Target target;
        // Compared in every row, also where the action is not Run, because a backend named before
        // a Windows switch has to survive into that path.
        lumo::ForcedBackend backend;
    };
    using lumo::ForcedBackend;
    // Order matters here. "--wayland /s" keeps Wayland, but "/s --wayland" leaves Automatic, since
    // what follows a Windows switch is no longer read as ours. Naming the same system twice is
    // harmless; naming both is an Error, which also resets the backend to Automatic. With --root
    // between the backend and /s the line is an Error too.
    const Case cases[] = {
        {{"--wayland"}, Action::Run, Target::FullScreen, ForcedBackend::Wayland},
        {{"--x11", "--root"}, Action::Run, Target::Root, ForcedBackend::X11},
        {{"--count", "2", "--wayland", "--wayland"}, Action::Run, Target::FullScreen, ForcedBackend::Wayland},
        {{"--root"}, Action::Run, Target::Root, ForcedBackend::Automatic},
        {{"/s", "--wayland"}, Action::WindowsSwitches, Target::FullScreen, ForcedBackend::Automatic},
        {{"--wayland", "/s"}, Action::WindowsSwitches, Target::FullScreen, ForcedBackend::Wayland},
        {{"--x11", "--x11", "/p", "1234"}, Action::WindowsSwitches, Target::FullScreen, ForcedBackend::X11},
        {{"--x11", "--wayland", "/s"}, Action::Error, Target::FullScreen, ForcedBackend::Automatic},
        {{"--wayland", "--root", "/s"}, Action::Error, Target::FullScreen, ForcedBackend::Automatic},
        {{"--x11", "--wayland"}, Action::Error, Target::FullScreen, ForcedBackend::Automatic},
        {{"--wayland=yes"}, Action::Error, Target::FullScreen, ForcedBackend::Automatic},
    };
    for (const Case& c : cases) {
        HackOptions options = Parse(c.arguments);
        std::string shown = c.arguments[0];
        EXPECT_EQ(options.action, c.action) << shown;
        EXPECT_EQ(options.target, c.target) << shown;
        EXPECT_EQ(options.backend, c.backend) << shown;
    }
    // The message has to name both options, so that the user sees which two clash.
    EXPECT_NE(Parse({"--x11", "--wayland"}).error.find("--x11 and --wayland"), std::string::npos);
    // The index counts the program name as 0: the two --x11 are 1 and 2, so /p is 3.
    EXPECT_EQ(Parse({"--x11", "--x11", "/p", "1234"}).firstSwitch, 3) << "the switch's place";
    // With no option of ours in front, the value stays 0 rather than 1, the index /s really has.
    EXPECT_EQ(Parse({"/s"}).firstSwitch, 0);
}


struct ScaleCase {
    const char* name;
    std::vector<const char*> arguments;
    Action action;
    // 0 means that no scale was given. It can't be mistaken for a typed value, because "--scale 0"
    // is refused. Error rows don't compare it.
    int scale;
};

class HackScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// A Run must carry the scale. Otherwise the message must name --scale and stay on one line,
// whichever way the value was bad.
TEST_P(HackScaleTest, TakesOneToFourAndNothingElse) {
    HackOptions options = Parse(GetParam().arguments);
    EXPECT_EQ(options.action, GetParam().action) << options.error;
    if (options.action == Action::Run) {
        EXPECT_EQ(options.characterScale, GetParam().scale);
    } else {
        EXPECT_NE(options.error.find("--scale"), std::string::npos) << options.error;
        EXPECT_EQ(options.error.find('\n'), std::string::npos);
    }
}

// "12" starts with a digit that is in range, so the row fails if the parser looks at the first
// character only. "--scale=" has an empty value and a trailing "--scale" has none at all; both are
// errors, not a return to the default.
INSTANTIATE_TEST_SUITE_P(
    Options, HackScaleTest,
    ::testing::Values(ScaleCase{"Absent", {"--root"}, Action::Run, 0},
                      ScaleCase{"One", {"--scale", "1"}, Action::Run, 1},
                      ScaleCase{"FourInline", {"--root", "--scale=4"}, Action::Run, 4},
                      ScaleCase{"WithCount", {"--count", "3", "--scale", "2"}, Action::Run, 2},
                      ScaleCase{"Zero", {"--scale", "0"}, Action::Error, 0},
                      ScaleCase{"Five", {"--scale", "5"}, Action::Error, 0},
                      ScaleCase{"Letter", {"--scale", "x"}, Action::Error, 0},
                      ScaleCase{"TwoDigits", {"--scale", "12"}, Action::Error, 0},
                      ScaleCase{"Empty", {"--scale="}, Action::Error, 0},
                      ScaleCase{"Missing", {"--root", "--scale"}, Action::Error, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the wording a user needs to find the mistake: the option, and the offending text in
// quotes. An unknown option must also lead to --help.
TEST(HackOptionsMessages, NameTheOptionAndTheValue) {
    HackOptions options = Parse({"--count", "x"});
    EXPECT_NE(options.error.find("--count"), std::string::npos);
    EXPECT_NE(options.error.find("'x'"), std::string::npos);
    EXPECT_EQ(options.error.find('\n'), std::string::npos);
    options = Parse({"--root", "--fps"});
    EXPECT_NE(options.error.find("--fps"), std::string::npos);
    options = Parse({"--bogus"});
    EXPECT_NE(options.error.find("'--bogus'"), std::string::npos);
    EXPECT_NE(options.error.find("--help"), std::string::npos) << "points to the help";
}

// Every option the parser takes is in --help, and every spelling --help
// shows is one the parser takes.
TEST(HackOptionsUsage, ListsWhatTheParserTakes) {
    std::string usage = lumo::HackUsage("lumo");
    // A reverse search from position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(usage.rfind("Usage: lumo ", 0), 0u);
    // The space put in front keeps "-root" from being found inside "--root", so each spelling has
    // to stand in the text on its own.
    for (const char* option : {"--root", "-root", "--window-id", "-window-id", "--count", "--scale", "--wayland",
                               "--x11", "--help", "-help", "-h", "--version"})
        EXPECT_NE(usage.find(std::string(" ") + option), std::string::npos) << option;
    size_t at = 0;
    // An option line starts with two spaces and a dash. Only the first spelling on such a line is
    // picked up by this loop.
    while ((at = usage.find("\n  -", at)) != std::string::npos) {
        // Steps over the newline and the two spaces onto the dash. It also moves the search
        // forward, without which the loop would find the same line for ever.
        at += 3;
        std::string spelling = usage.substr(at, usage.find_first_of(" ,\n", at) - at);
        // The spelling is tried alone, without a value. An option such as --count may therefore
        // end in an Error about its missing value; what it may not do is count as unknown or fall
        // through to the Windows switches.
        HackOptions options = Parse({spelling.c_str()});
        EXPECT_NE(options.action, Action::WindowsSwitches) << spelling;
        EXPECT_EQ(options.error.find("unknown"), std::string::npos) << spelling;
    }
    std::istringstream lines(usage);
    // 79 characters fit a terminal of 80 columns without wrapping.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

// A folder of the test's own, removed afterwards.
class HelperRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = scratch.Path();
        // A fatal failure here keeps the test body from running. With an empty folder, Script
        // would build paths such as "/lumo-test-helper" in the root directory.
        ASSERT_FALSE(folder.empty());
    }
    // A shell script `name` in the folder.
    void Script(const std::string& name, const std::string& body) {
        std::string path = folder + "/" + name;
        // The temporary stream is closed at the end of this statement, so the script is completely
        // written before anything runs it.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        // A file made by a stream has no execute permission, and the script couldn't be started as
        // a program without it.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    lumo_test::ScratchFolder scratch{"lumo-helper-run"};
    std::string folder;
};

TEST_F(HelperRunTest, ExitStatusDecidesSuccess) {
    // The last two arguments are the time limit in milliseconds and the stop descriptor, where -1
    // stands for none.
    EXPECT_EQ(lumo::RunHelper("true", {}, {}, 5000, -1), lumo::HelperResult::Succeeded);
    EXPECT_EQ(lumo::RunHelper("false", {}, {}, 5000, -1), lumo::HelperResult::Failed);
    // A helper that can't be found gives the same result as one that exits with an error; callers
    // get no separate value for it.
    EXPECT_EQ(lumo::RunHelper("lumo-no-such-helper", {}, {}, 5000, -1), lumo::HelperResult::Failed);
}

TEST_F(HelperRunTest, PassesItsArgumentsAndFindsTheFallbackFolder) {
    // The script writes beside itself, through its own path in $0. The bar shows where one
    // argument ends: had "two words" been split on the way, $2 would be "two" and the line
    // "0x12|two".
    Script("lumo-test-helper", "echo \"$1|$2\" > \"$(dirname \"$0\")/arguments\"");
    // The missing folder comes first, so the search has to go on past it to the one that holds the
    // script.
    EXPECT_EQ(lumo::RunHelper("lumo-test-helper", {"0x12", "two words"}, {"/nonexistent", folder}, 5000, -1),
              lumo::HelperResult::Succeeded);
    std::string line;
    std::getline(std::ifstream(folder + "/arguments"), line);
    EXPECT_EQ(line, "0x12|two words");
}

TEST_F(HelperRunTest, LateHelperIsKilledWithWhatItStarted) {
    // The helper starts a child of its own, which must go too.
    Script("lumo-slow-helper", "sleep 30 & echo $! > \"$(dirname \"$0\")/child\"; wait");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lumo::RunHelper("lumo-slow-helper", {}, {folder}, 300, -1), lumo::HelperResult::TimedOut);
    auto took = std::chrono::steady_clock::now() - start;
    // Far below the 30 seconds of the sleep, yet wide enough for a busy machine.
    EXPECT_LT(took, std::chrono::seconds(5));
    std::string child;
    std::getline(std::ifstream(folder + "/child"), child);
    // Stops here if the script never wrote its file, since std::stol throws on an empty string.
    ASSERT_FALSE(child.empty());
    // A kill only sends the signal; the process needs a moment to disappear before it is looked
    // for.
    usleep(100 * 1000);
    EXPECT_FALSE(lumo_test::ProcessAlive(pid_t(std::stol(child)))) << "the helper's own child outlived it";
}

// A child that leaves the helper's process group and session (setsid)
// escapes a kill of the group: it is ended all the same, whether the helper
// succeeds or is late.
TEST_F(HelperRunTest, AChildInASessionOfItsOwnIsEndedWithTheHelper) {
    // When the argument is not "late" the bracket test fails and the long sleep is skipped. The
    // closing exit 0 then keeps that failed test from becoming the script's status, which would
    // read as Failed.
    Script("lumo-detaching-helper",
           "setsid sleep 30 & echo $! > \"$(dirname \"$0\")/child\"\n"
           "[ \"$1\" = late ] && sleep 30\nexit 0");
    for (const char* how : {"succeeds", "late"}) {
        SCOPED_TRACE(how);
        // Both rounds write the same file. Without the removal, a second round that wrote nothing
        // would be judged by the first round's process id.
        std::filesystem::remove(folder + "/child");
        lumo::HelperResult expected =
            std::string(how) == "late" ? lumo::HelperResult::TimedOut : lumo::HelperResult::Succeeded;
        EXPECT_EQ(lumo::RunHelper("lumo-detaching-helper", {how}, {folder}, 1000, -1), expected);
        std::string child;
        std::getline(std::ifstream(folder + "/child"), child);
        ASSERT_FALSE(child.empty());
        usleep(100 * 1000);
        const pid_t detached = pid_t(std::stol(child));
        EXPECT_FALSE(lumo_test::ProcessAlive(detached)) << "the detached child outlived the helper";
        // Cleans up after a failed check, so that the sleep doesn't linger after the test.
        if (lumo_test::ProcessAlive(detached)) kill(detached, SIGKILL);
    }
}

TEST_F(HelperRunTest, StopsAtOnceWhenTheStopDescriptorIsReadable) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The byte is in the pipe before the helper starts, so the descriptor is readable from the
    // first look.
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lumo::RunHelper("sleep", {"30"}, {}, 20000, ends[0]), lumo::HelperResult::Stopped);
    // Well under both the 30 second sleep and the 20 second limit, so neither of them can be what
    // ended the run.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Only looked at, never read: the message loop still finds the request.
    char byte = 0;
    // The write end is still open, so if the byte had been taken a blocking read would hang. Now
    // it would return -1 and fail the check.
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    EXPECT_EQ(read(ends[0], &byte, 1), 1);
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
