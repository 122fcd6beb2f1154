// The program's answer to command lines that end at once: what it writes,
// on which stream, and its exit code, with a display, with $DISPLAY unset
// and with $DISPLAY naming a server that is not there. $WAYLAND_DISPLAY is
// unset throughout, so a run that needs a display asks the X server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_folder.h"
#include "support/xvfb_server.h"

namespace {

enum class Display { Unset, Absent, Running };
constexpr char kAbsentDisplay[] = ":4093";  // no server listens there

struct CommandLine {
    const char* name;
    Display display;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int exitCode;
    const char* standardOutput;  // what it begins with; "" for nothing
    const char* standardError;   // one line holding this; "" for nothing
};

class CommandLineTest : public ::testing::TestWithParam<CommandLine> {
protected:
    void SetUp() override {
        folder = scratch.Path();
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { server.reset(); }
    // Runs the program through env, which takes the display out of the environment.
    int Run(const CommandLine& line, std::string* output, std::string* errors) {
        std::vector<std::string> arguments = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME=" + folder};
        if (line.display == Display::Absent) arguments.push_back(std::string("DISPLAY=") + kAbsentDisplay);
        if (line.display == Display::Running) {
            server = std::make_unique<lumo_test::XvfbServer>(640, 480, 24, false);
            if (!server->Running()) return -1;
            arguments.push_back("DISPLAY=" + server->DisplayName());
        }
        arguments.insert(arguments.end(), line.environment.begin(), line.environment.end());
        arguments.push_back(LUMO_PROGRAM);
        arguments.insert(arguments.end(), line.arguments.begin(), line.arguments.end());
        return lumo_test::RunToEnd("/usr/bin/env", arguments, {}, 10000, output, errors);
    }
    lumo_test::ScratchFolder scratch{"lumo-command-line"};
    std::string folder;
    std::unique_ptr<lumo_test::XvfbServer> server;
};

TEST_P(CommandLineTest, EndsWithItsCodeAndItsWords) {
    const CommandLine& line = GetParam();
    std::string output, errors;
    EXPECT_EQ(Run(line, &output, &errors), line.exitCode) << errors;
    if (*line.standardOutput)
        EXPECT_EQ(output.rfind(line.standardOutput, 0), 0u) << output;
    else
        EXPECT_EQ(output, "");
    if (*line.standardError) {
        EXPECT_NE(errors.find(line.standardError), std::string::npos) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
        EXPECT_EQ(errors.rfind("lumo-saver: ", 0), 0u) << errors;
    } else {
        EXPECT_EQ(errors, "");
    }
}

const char kUnset[] = "cannot open a display: $DISPLAY is not set";
const char kAbsent[] = "cannot open display ':4093'";
const char kUsage[] = "Usage: lumo-saver ";

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        CommandLine{"HelpLong", Display::Running, {"--help"}, {}, 0, kUsage, ""},
        CommandLine{"HelpOneDash", Display::Running, {"-help"}, {}, 0, kUsage, ""},
        CommandLine{"HelpLetter", Display::Running, {"-h"}, {}, 0, kUsage, ""},
        CommandLine{"HelpWithoutDisplay", Display::Unset, {"-h"}, {}, 0, kUsage, ""},
        CommandLine{"Version", Display::Absent, {"--version"}, {}, 0, "lumo-saver 1", ""},
        CommandLine{"UnknownLong", Display::Running, {"--bogus"}, {}, 2, "", "unknown option '--bogus'"},
        CommandLine{"UnknownLongWithoutDisplay", Display::Unset, {"--bogus"}, {}, 2, "", "'--bogus'"},
        CommandLine{"UnknownAfterAWindowOption", Display::Running, {"--root", "-x"}, {}, 2, "", "'-x'"},
        // One-letter Windows switches: an unknown one ends at once, silently.
        CommandLine{"UnknownSwitch", Display::Running, {"/x"}, {}, 0, "", ""},
        CommandLine{"UnknownDashSwitch", Display::Unset, {"-x"}, {}, 0, "", ""},
        CommandLine{"DoubleDashLetter", Display::Running, {"--s"}, {}, 0, "", ""},
        // The modes that need a display of their own.
        CommandLine{"DialogWithoutDisplay", Display::Unset, {}, {}, 1, "", kUnset},
        CommandLine{"DialogSwitchAbsentDisplay", Display::Absent, {"/c"}, {}, 1, "", kAbsent},
        CommandLine{"FullScreenWithoutDisplay", Display::Unset, {"/s"}, {}, 1, "", kUnset},
        CommandLine{"FullScreenAbsentDisplay", Display::Absent, {"/s"}, {}, 1, "", kAbsent},
        CommandLine{"CountWithoutDisplay", Display::Unset, {"--count", "3"}, {}, 1, "", kUnset},
        CommandLine{"PasswordAbsentDisplay", Display::Absent, {"/a"}, {}, 1, "", kAbsent},
        CommandLine{"RootAbsentDisplay", Display::Absent, {"--root"}, {}, 1, "", kAbsent},
        // Hosted runs: their host went with the display; they say so and end with 0.
        CommandLine{"PreviewAbsentDisplay", Display::Absent, {"/p", "1234"}, {}, 0, "", kAbsent},
        CommandLine{"WindowIdWithoutDisplay", Display::Unset, {"--window-id", "0x200001"}, {}, 0, "", kUnset},
        CommandLine{"DaemonWindowAbsentDisplay", Display::Absent, {"--root"}, {"XSCREENSAVER_WINDOW=0x200001"}, 0,
                    "", kAbsent},
        CommandLine{"LockerWithoutDisplay", Display::Unset, {}, {"XSCREENSAVER_WINDOW=0x200001"}, 0, "", kUnset},
        // With a display, a host that is not there ends it at once, silently.
        CommandLine{"PreviewOfNoWindow", Display::Running, {"/p", "0"}, {}, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
