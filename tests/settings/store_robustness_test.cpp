// The store never loses data: damaged files, places that cannot be written,
// writers killed mid-write and writers racing each other.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "app/settings.h"
#include "temp_config_home.h"

namespace {

// Puts the store into bad states and checks that reads fall back to defaults while writes either
// keep the existing text or fail without touching it. Damaged texts run through one parameterized
// test, and unusable places have a test each. The last two tests fork writers, one killed at
// random moments and then two racing, and judge the file after the children are reaped.
const char kSection[] = "[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]";

}  // namespace

class StoreRobustnessTest : public TempConfigHome {};

struct DamagedStoreCase {
    const char* label;
    std::string text;
};

class DamagedStoreTest : public StoreRobustnessTest, public ::testing::WithParamInterface<DamagedStoreCase> {};

TEST_P(DamagedStoreTest, ReadsFallBackAndAWriteKeepsTheDamagedText) {
    WriteStore(GetParam().text);
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 1);
    DWORD seed = 0;
    // A result of 0 means no data was found, which includes a hex value that breaks off.
    EXPECT_EQ(SettingsGetBinary("RandomSeed", &seed, sizeof seed), 0);

    ASSERT_EQ(SettingsSetWord("LumoCount", 4), 1);
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 4);
    std::string after = ReadStore();
    // The damaged text must survive as one unbroken piece, with additions only before or after it.
    // For the empty case this holds for whatever was written.
    EXPECT_NE(after.find(GetParam().text), std::string::npos) << after;
}

// truncated_hex ends in a backslash that promises another line. other_key_only holds a valid
// LumoCount of 9 under a different key, which must not be returned.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(
        DamagedStoreCase{"empty", ""},
        DamagedStoreCase{"truncated_header", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_sa"},
        DamagedStoreCase{"truncated_value",
                         "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n\"LumoCount\"=dwo"},
        DamagedStoreCase{"truncated_hex", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n"
                                          "\"RandomSeed\"=hex:4e,04,\\\n"},
        DamagedStoreCase{"other_key_only", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Elsewhere]\n\"LumoCount\"=dword:00000009\n"}),
    [](const ::testing::TestParamInfo<DamagedStoreCase>& info) { return std::string(info.param.label); });

TEST_F(StoreRobustnessTest, WritesFailWhereNoFolderCanBeMadeAndReadsGoOn) {
    std::string blocker = home_ + "/not-a-folder";
    { std::ofstream(blocker) << "x"; }
    // The parent is now a regular file, so creating a folder below it fails even for root.
    // TearDown works from home_ and still finds what to delete.
    setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
    EXPECT_EQ(SettingsSetWord("LumoCount", 3), 0);
    EXPECT_EQ(SettingsSetBinary("RandomSeed", "\1\0\0\0", 4), 0);
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 1);
}

TEST_F(StoreRobustnessTest, WritesFailInAReadOnlyFolderAndTheStoreStays) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const std::string original = std::string("REGEDIT4\n\n") + kSection + "\n\"LumoCount\"=dword:00000002\n";
    WriteStore(original);
    // Mode 0500 lets files be found and opened but forbids creating, renaming or removing names in
    // the folder.
    ASSERT_EQ(chmod(folder().c_str(), 0500), 0);
    EXPECT_EQ(SettingsSetWord("LumoCount", 3), 0);
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 2);
    EXPECT_EQ(ReadStore(), original);
}

TEST_F(StoreRobustnessTest, AStoreThatCannotBeReadIsNeverReplaced) {
    // A folder where the file should be: nothing reads, and no write may
    // remove what is there.
    std::filesystem::create_directories(storePath() + "/inside");
    // Something that exists but cannot be read must not be taken for a missing store, which a
    // write would be free to create.
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 1);
    EXPECT_EQ(SettingsSetWord("LumoCount", 3), 0);
    EXPECT_TRUE(std::filesystem::is_directory(storePath() + "/inside"));
}

// The store with every value but LumoCount: a writer that is killed must
// leave exactly this plus one well-formed LumoCount line.
TEST_F(StoreRobustnessTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewStore) {
    // The 2,000 lines add about 55 kB, so each rewrite lasts longer and a kill is more likely to
    // land inside one.
    std::string filler = "; hand-written notes that must survive\n";
    for (int i = 0; i < 2000; ++i) filler += "\"Filler" + std::to_string(i) + "\"=dword:0000abcd\n";
    const std::string before = std::string("REGEDIT4\n\n") + kSection + "\n" + filler;
    WriteStore(before + "\"LumoCount\"=dword:00000001\n");

    // The fixed seed repeats the same delays, from 0 to 19,999 microseconds, though scheduling
    // still varies between runs.
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // Loops until killed, so the child never returns into the test code.
            for (int value = 0;; ++value) SettingsSetWord("LumoCount", value);
        }
        usleep(useconds_t(random() % 20000));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);

        std::string after = ReadStore();
        // Also fails when the file is shorter than the prefix, which keeps the substr below within
        // range.
        ASSERT_EQ(after.compare(0, before.size(), before), 0) << "round " << round;
        std::string rest = after.substr(before.size());
        // The line is 18 characters of name and type, 8 digits and a newline, 27 in all. The
        // digits are not compared, since the kill may come after any number of writes.
        ASSERT_EQ(rest.size(), std::string("\"LumoCount\"=dword:00000000\n").size()) << rest;
        ASSERT_EQ(rest.compare(0, 18, "\"LumoCount\"=dword:"), 0) << rest;
        ASSERT_EQ(rest.back(), '\n');
    }
    // A killed writer's temporary file is cleared by the next write.
    ASSERT_EQ(SettingsSetWord("LumoCount", 2), 1);
    for (const auto& item : std::filesystem::directory_iterator(folder())) {
        std::string name = item.path().filename().string();
        EXPECT_TRUE(name == "user.reg" || name == "user.reg.lock") << name;
    }
}

TEST_F(StoreRobustnessTest, ConcurrentWritersLoseNoWrite) {
    // The number of failures becomes the exit status, which keeps only eight bits; at most 60
    // cannot wrap round to 0.
    constexpr int kWritesEach = 60;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failures = 0;
            for (int i = 0; i < kWritesEach; ++i) {
                // Each name is written once, so a writer that saved an outdated copy of the store
                // would leave the other's name missing.
                std::string name = std::string(w == 0 ? "A" : "B") + std::to_string(i);
                if (SettingsSetWord(name.c_str(), i + 1) != 1) ++failures;
            }
            _exit(failures);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    for (const char* prefix : {"A", "B"}) {
        for (int i = 0; i < kWritesEach; ++i) {
            std::string name = prefix + std::to_string(i);
            // Stored values start at 1, so the default 0 can only mean a lost write.
            EXPECT_EQ(SettingsGetWord(name.c_str(), 0), i + 1) << name;
        }
    }
}

// A write in a hostile set-up, made in a child process so that a hang or a
// fatal signal shows as such: it must give up with 0 within a few seconds,
// end normally, and leave the store and the folder as they were.
struct HostileCase {
    const char* label;
    // Prepares the folder; the store already holds LumoCount 2.
    void (*arrange)(const std::string& folder);
    // Runs in the writer just before its write.
    void (*inWriter)();
};

class HostileStoreTest : public StoreRobustnessTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileStoreTest, TheWriteGivesUpPromptlyAndChangesNothing) {
    const std::string original = std::string("REGEDIT4\n\n") + kSection + "\n\"LumoCount\"=dword:00000002\n";
    WriteStore(original);
    GetParam().arrange(folder());
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        alarm(10);
        GetParam().inWriter();
        _exit(SettingsSetWord("LumoCount", 3) == 0 ? 0 : 1);
    }
    int status = 0;
    for (int waited = 0; waited < 400 && waitpid(writer, &status, WNOHANG) == 0; ++waited) usleep(10 * 1000);
    if (kill(writer, SIGKILL) == 0) {
        waitpid(writer, &status, 0);
        FAIL() << "the writer still ran after four seconds";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was reported as done";
    EXPECT_EQ(ReadStore(), original);
    for (const auto& item : std::filesystem::directory_iterator(folder())) {
        std::string name = item.path().filename().string();
        EXPECT_TRUE(name == "user.reg" || name == "user.reg.lock") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SetUps, HostileStoreTest,
    ::testing::Values(
        // A fifo never has a writer: a blocking open would wait for ever.
        HostileCase{"lock_is_a_fifo",
                    [](const std::string& folder) { ASSERT_EQ(mkfifo((folder + "/user.reg.lock").c_str(), 0600), 0); },
                    [] {}},
        // Over the limit the kernel sends SIGXFSZ, whose default ends the process.
        HostileCase{"file_size_limit", [](const std::string&) {},
                    [] {
                        rlimit none{0, 0};
                        setrlimit(RLIMIT_FSIZE, &none);
                    }}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.label); });

// A file system whose file times have whole seconds (ext4 with 128-byte
// inodes, as FAT and several network file systems), on a loop device.
class WholeSecondTimesTest : public StoreRobustnessTest {
protected:
    void SetUp() override {
        StoreRobustnessTest::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "mounting a file-system image needs root";
        const std::string image = home_ + "/fs.img";
        mountPoint_ = home_ + "/mnt";
        std::filesystem::create_directory(mountPoint_);
        const std::string make = "PATH=\"$PATH:/sbin:/usr/sbin\" mkfs.ext4 -q -F -I 128 " + image + " 4M >/dev/null 2>&1";
        if (system(make.c_str()) != 0) GTEST_SKIP() << "mkfs.ext4 (e2fsprogs) could not make an image";
        const std::string mount = "mount -o loop " + image + " " + mountPoint_ + " >/dev/null 2>&1";
        if (system(mount.c_str()) != 0) GTEST_SKIP() << "this machine mounts no loop device (a container without one?)";
        mounted_ = true;
        setenv("XDG_CONFIG_HOME", mountPoint_.c_str(), 1);
        struct stat info {};
        ASSERT_EQ(stat(mountPoint_.c_str(), &info), 0);
        if (info.st_ctim.tv_nsec != 0) GTEST_SKIP() << "the image keeps finer times than whole seconds";
    }
    void TearDown() override {
        if (mounted_) {
            EXPECT_EQ(system(("umount " + mountPoint_).c_str()), 0);
        }
        StoreRobustnessTest::TearDown();
    }
    std::string mountPoint_;
    bool mounted_ = false;
};

// A rewrite in place, of the same size and in the same second as the
// program's read, leaves the file's times, size and inode as they were: the
// program's next write must still keep it.
TEST_F(WholeSecondTimesTest, AWriteKeepsAChangeMadeInTheSecondOfItsRead) {
    const std::string section = std::string("REGEDIT4\n\n") + kSection + "\n";
    const std::string mine = section + "\"LumoCount\"=dword:00000004\n";
    const std::string theirs = section + "\"LumoCount\"=dword:00000006\n";
    setenv("XDG_CONFIG_HOME", mountPoint_.c_str(), 1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Begins just after a second starts, so all of it falls in one second.
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        usleep(useconds_t((1000000000 - now.tv_nsec) / 1000 + 20000));
        const time_t second = time(nullptr);
        std::filesystem::create_directories(mountPoint_ + "/lumo-saver");
        std::ofstream(mountPoint_ + "/lumo-saver/user.reg", std::ios::binary) << mine;
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\veltrane\\qpr_saver", 0, nullptr, 0,
                                 KEY_WRITE | KEY_QUERY_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // Another writer, an editor that writes in place.
        std::ofstream(mountPoint_ + "/lumo-saver/user.reg", std::ios::binary | std::ios::in | std::ios::out) << theirs;
        ASSERT_EQ(RegSetValueEx(key, "RandomSeed", 0, REG_BINARY, reinterpret_cast<const BYTE*>("\1\0\0\0"), 4),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        if (time(nullptr) != second) continue;
        std::ifstream file(mountPoint_ + "/lumo-saver/user.reg", std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str(), theirs + "\"RandomSeed\"=hex:01,00,00,00\n");
        return;
    }
    FAIL() << "no attempt fell within one second";
}
