// lumo-saver --add-to-xscreensaver on ~/.xscreensaver files as users have
// them: each case checks the file byte for byte afterwards, the exit code,
// the message, the file's mode and owner, and that nothing else is left in
// the folder. The daemon's defaults come from a small app-defaults file of
// the test's own ($XAPPLRESDIR).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The line the program adds, as the settings program writes its entries.
const std::string kEntry = "\t\t\t\tlumo --root\t\t\t\t    \\n";

// The program finds this text through $XAPPLRESDIR. Resource names start with * here but not in a
// user's file, so the list expected below has "programs:" without it. The last entry ends in the
// two characters \n and then a real newline with no backslash before it, which closes the list;
// the mode and hacks lines around it must not turn up in a new file.
const char kAppDefaults[] =
    "! The daemon's defaults (a short stand-in).\n"
    "*mode:\t\t\trandom\n"
    "*programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\n"
    "\n"
    "*hacks.maze.name: Maze\n";

// That list as the new file has it, ending in the added entry.
const std::string kDefaultListWithLumo =
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n" +
    kEntry + "\n";

// Built from the list above while the program starts up. Strings at namespace scope are
// initialised in the order they stand in, so each of these has to stay below the ones it is made
// of.
const std::string kNewFile =
    "# XScreenSaver Preferences File\n"
    "# Written by lumo-saver --add-to-xscreensaver: the daemon's default list of\n"
    "# programs, and Lumo. Every other setting is the daemon's default.\n"
    "\n" +
    kDefaultListWithLumo;

// As xscreensaver-settings writes the file (shortened): the list's last
// entry runs on into a blank line. The program adds its entry between the two.
const std::string kSettingsUpToTheLastEntry =
    "# XScreenSaver Preferences File\n"
    "# Written by xscreensaver-settings 6.06 for nobody on Tue Dec 29 21:03:04 2026.\n"
    "# https://www.jwz.org/xscreensaver/\n"
    "\n"
    "timeout:\t0:11:00\n"
    "grabDesktopImages:  False\n"
    "mode:\t\trandom\n"
    "selected:\t-1\n"
    "\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "-\t\t\t\tpyro --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsquirtorus --root\t\t\t    \\n\\\n";
// The first newline is the blank line that the last entry runs on into, the second an empty line
// before the next setting.
const std::string kSettingsAfterTheList = "\n\npointerHysteresis:  10\n";
const std::string kWrittenBySettings = kSettingsUpToTheLastEntry + kSettingsAfterTheList;
// The added entry takes over the backslash and newline of the entry before it, so it too continues
// into the blank line. Without that "\\\n" the list would end one line sooner than the daemon's
// settings program leaves it.
const std::string kWrittenBySettingsWithLumo = kSettingsUpToTheLastEntry + kEntry + "\\\n" + kSettingsAfterTheList;

// The order matters: Prepare uses the value as an index into its table of modes.
enum class Kind {
    Missing,   // no ~/.xscreensaver
    Plain,     // a file of mode 0644
    Private,   // mode 0600, and owned by another user when the test runs as root
    ReadOnly,  // mode 0444
    Link,      // a link to a file of mode 0640 in another folder
};

// An empty optional, which differs from an empty string: the latter would expect a file with
// nothing in it.
const std::optional<std::string> kUnchanged;

// One row of the table below. For Kind::Missing the text in `before` is not written anywhere. The
// message is a part of the expected line, not the whole of it.
struct SettingsCase {
    const char* name;
    Kind kind;
    std::string before;
    std::optional<std::string> after;  // the file afterwards, or kUnchanged
    int exitCode;
    const char* message;  // on stdout for code 0, on stderr (one line) otherwise
};

// A fresh home for each case, removed afterwards.
class AddToXscreensaverTest : public ::testing::TestWithParam<SettingsCase> {
protected:
    void SetUp() override {
        root = scratch.Path();
        // With an empty root the paths below would become /home, /app-defaults and /dotfiles of
        // the real system, so the case has to stop here.
        ASSERT_FALSE(root.empty());
        fs::create_directories(root + "/home");
        fs::create_directories(root + "/app-defaults");
        fs::create_directories(root + "/dotfiles");
        std::ofstream(root + "/app-defaults/XScreenSaver") << kAppDefaults;
    }
    std::string Settings() const { return root + "/home/.xscreensaver"; }
    // Outside the home folder, so the link and its target can be checked separately for files left
    // beside them.
    std::string Target() const { return root + "/dotfiles/xscreensaver"; }

    // Writes the file `kind` names, with its mode (and owner).
    void Prepare(Kind kind, const std::string& text) {
        if (kind == Kind::Missing) return;
        std::string file = kind == Kind::Link ? Target() : Settings();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the mode changes. Setting mode 0444 first would keep an ordinary user from
        // opening the file for writing.
        std::ofstream(file, std::ios::binary) << text;
        mode_t modes[] = {0, 0644, 0600, 0444, 0640};
        // Indexed by Kind: Private is 2 and gives 0600, Link is 4 and gives 0640. The 0 for
        // Missing is a filler, as that kind has returned already.
        chmod(file.c_str(), modes[int(kind)]);
        // Only root may give a file to another user, so in an ordinary run the owner stays the one
        // running the test.
        if (kind == Kind::Private && getuid() == 0) {
            ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        }
        // The relative target is resolved from the folder that holds the link, home, and so leads
        // to Target().
        if (kind == Kind::Link) fs::create_symlink("../dotfiles/xscreensaver", Settings());
    }
    int Run(std::string* output, std::string* errors) {
        // The child inherits this mask, which makes the mode of a newly created file predictable:
        // 0666 without 022 is the 0644 checked below.
        umask(022);
        return lumo_test::RunToEnd(LUMO_PROGRAM, {"--add-to-xscreensaver"},
                                   {"HOME=" + root + "/home", "XAPPLRESDIR=" + root + "/app-defaults"}, 10000, output,
                                   errors);
    }
    // A file that cannot be opened reads as an empty string, so tests for absence ask the file
    // system instead.
    static std::string Read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Includes names that begin with a dot, so a hidden temporary file shows up as well.
    static std::set<std::string> Names(const std::string& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
    lumo_test::ScratchFolder scratch{"lumo-add-to-xscreensaver"};
    std::string root;
};

TEST_P(AddToXscreensaverTest, LeavesTheFileAsExpected) {
    const SettingsCase& c = GetParam();
    Prepare(c.kind, c.before);
    // For a link the checks look at the file it leads to, where the text, mode and owner are kept.
    std::string file = c.kind == Kind::Link ? Target() : Settings();
    struct stat before {};
    // Fails for Kind::Missing and leaves `before` zeroed; the comparisons with it are made only
    // for files that existed.
    stat(file.c_str(), &before);

    std::string output, errors;
    EXPECT_EQ(Run(&output, &errors), c.exitCode) << output << errors;
    const std::string& message = c.exitCode == 0 ? output : errors;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    // The first newline must be the last character. For an empty message both sides would be npos,
    // since 0 - 1 wraps round, but the search above has failed by then.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
    EXPECT_EQ(c.exitCode == 0 ? errors : output, "");

    if (c.kind == Kind::Missing && !c.after) {
        EXPECT_FALSE(fs::exists(Settings()));
        return;
    }
    // For kUnchanged the expected text is the one Prepare wrote.
    EXPECT_EQ(Read(file), c.after.value_or(c.before));
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    if (!c.after) {
        // Equal text is not enough here: a new file renamed over the old one would hold the same
        // bytes under another inode number.
        EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten although unchanged";
    }
    if (c.kind == Kind::Missing) {
        EXPECT_EQ(after.st_mode & 07777, 0644u);
    } else {
        // The mask 07777 takes in the set-id and sticky bits beside the permissions and drops the
        // file type.
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
    }
    // Nothing left beside it, and a link stays a link.
    EXPECT_EQ(Names(root + "/home"), std::set<std::string>{".xscreensaver"});
    // One name is the link's target itself; a temporary file left beside it would make two.
    EXPECT_EQ(Names(root + "/dotfiles").size(), c.kind == Kind::Link ? 1u : 0u);
    if (c.kind == Kind::Link) {
        // Replacing the file by renaming onto ~/.xscreensaver would turn the link into a plain
        // file and leave the target stale.
        EXPECT_TRUE(fs::is_symlink(Settings()));
    }
}

// Lists maze alone, and its last entry continues into the end of the file.
const std::string kListing = "mode:\tone\nselected:\t1\n\nprograms:\t\\\n\t\tmaze --root\t\\n\\\n";

// The rows differ mainly in how the old list ends. An entry without a closing \n gets one before
// the continuation, as after "qix --root"; an empty list gets only the backslash; a list that
// already ends in a backslash gets the missing newline. An entry that is disabled with "-", or
// given by path with a visual, still counts as listed. NotText passes its length, 23, because the
// string would otherwise stop at the NUL. The names the lambda returns must be unique.
INSTANTIATE_TEST_SUITE_P(
    Files, AddToXscreensaverTest,
    ::testing::Values(
        SettingsCase{"Missing", Kind::Missing, "", kNewFile, 0, "Created "},
        SettingsCase{"WrittenBySettings", Kind::Plain, kWrittenBySettings, kWrittenBySettingsWithLumo, 0, "Added \"lumo --root\""},
        SettingsCase{"PrivateFileKeepsModeAndOwner", Kind::Private, kWrittenBySettings, kWrittenBySettingsWithLumo, 0, "Added"},
        SettingsCase{"ThroughALink", Kind::Link, kWrittenBySettings, kWrittenBySettingsWithLumo, 0, "Added"},
        SettingsCase{"AlreadyListed", Kind::Plain, kWrittenBySettingsWithLumo, kUnchanged, 0, "lists Lumo already"},
        SettingsCase{"AlreadyListedDisabled", Kind::Plain, "programs:\t\\\n-\t\tlumo --root \\n\\\n\t\tmaze --root\n",
                     kUnchanged, 0, "already"},
        SettingsCase{"AlreadyListedByPathWithAVisual", Kind::Plain,
                     "programs: maze --root \\n\\\n  GL: /usr/libexec/xscreensaver/lumo --root --count 3 \\n\n",
                     kUnchanged, 0, "already"},
        SettingsCase{"ContinuationsAndComments", Kind::Plain,
                     "! a comment, and one that names the list\n"
                     "# programs: not this one\n"
                     "textProgram:\tfortune \\\n"
                     "\t-s\n"
                     "programs:\tmaze --root \\n\\\n"
                     "\t\tqix --root\n"
                     "! after the list\n"
                     "selected:\t0\n",
                     "! a comment, and one that names the list\n"
                     "# programs: not this one\n"
                     "textProgram:\tfortune \\\n"
                     "\t-s\n"
                     "programs:\tmaze --root \\n\\\n"
                     "\t\tqix --root\\n\\\n"
                     "\t\t\t\tlumo --root\t\t\t\t    \\n\n"
                     "! after the list\n"
                     "selected:\t0\n",
                     0, "Added"},
        SettingsCase{"OneLineList", Kind::Plain, "mode: one\nprograms: /opt/bin/other --root --count 9\n",
                     "mode: one\nprograms: /opt/bin/other --root --count 9\\n\\\n\t\t\t\tlumo --root\t\t\t\t    \\n\n",
                     0, "Added"},
        SettingsCase{"EmptyList", Kind::Plain, "programs:\n", "programs:\\\n\t\t\t\tlumo --root\t\t\t\t    \\n\n", 0,
                     "Added"},
        SettingsCase{"ListRunsToTheEndWithoutANewline", Kind::Plain, "programs: maze --root \\n\\",
                     "programs: maze --root \\n\\\n\t\t\t\tlumo --root\t\t\t\t    \\n\n", 0, "Added"},
        // Without a list of its own the daemon runs its defaults: Lumo joins them.
        SettingsCase{"NoListTakesTheDefaults", Kind::Plain, "mode:\tone\nselected:\t1\n",
                     "mode:\tone\nselected:\t1\n\n" + kDefaultListWithLumo, 0, "Added"},
        SettingsCase{"NotASetting", Kind::Plain, "timeout: 0:10:00\nthis line is not a setting\n", kUnchanged, 1,
                     "line 2 is neither a setting nor a comment"},
        SettingsCase{"ListTwice", Kind::Plain, "programs: maze --root\nprograms: qix --root\n", kUnchanged, 1, "twice"},
        SettingsCase{"NotText", Kind::Plain, std::string("programs: maze\0 --root\n", 23), kUnchanged, 1,
                     "not a text file"},
        SettingsCase{"ReadOnly", Kind::ReadOnly, kWrittenBySettings, kUnchanged, 1, "read-only"},
        SettingsCase{"ReadOnlyListingLumo", Kind::ReadOnly, kListing, kUnchanged, 1, "read-only"}),
    [](const auto& info) { return std::string(info.param.name); });

// Writing through the dangling link would create `nowhere`, and replacing it would lose the link;
// the test rules out both. is_symlink looks at the link itself, while exists asks about a path.
TEST(AddToXscreensaver, ALinkToNothingIsLeftAlone) {
    lumo_test::ScratchFolder scratch("lumo-add-to-xscreensaver");
    const std::string home = scratch.Path();
    ASSERT_FALSE(home.empty());
    fs::create_symlink(home + "/nowhere", home + "/.xscreensaver");
    std::string output, errors;
    EXPECT_EQ(lumo_test::RunToEnd(LUMO_PROGRAM, {"--add-to-xscreensaver"}, {"HOME=" + home}, 10000, &output, &errors),
              1);
    EXPECT_NE(errors.find("not there"), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_symlink(home + "/.xscreensaver"));
    EXPECT_FALSE(fs::exists(home + "/nowhere"));
}

// Code 2 is for a bad command line, 1 for a settings file that cannot be changed. The home folder
// named here does not exist, so the options have to be judged before the file is.
TEST(AddToXscreensaver, TakesNoOtherOption) {
    std::string output, errors;
    EXPECT_EQ(lumo_test::RunToEnd(LUMO_PROGRAM, {"--add-to-xscreensaver", "--root"}, {"HOME=/nonexistent"}, 10000,
                                  &output, &errors),
              2);
    EXPECT_NE(errors.find("--add-to-xscreensaver"), std::string::npos) << errors;
}

}  // namespace
