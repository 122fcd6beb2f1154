// The store's file on disk: its size limit, how often it is read, the forms
// it may take, links to it, its owner, and the writers' lock.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "app/settings.h"
#include "temp_config_home.h"
#include "platform/linux/testing.h"

namespace {

// Ends with a newline so that a test can append value lines, which then fall under this key.
const char kSection[] = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n";
// The same key as in kSection, without the root, because the registry calls take HKEY_CURRENT_USER
// as a separate argument.
const char kKeyPath[] = "Software\\veltrane\\qpr_saver";

// UTF-16LE bytes of ASCII or UTF-8 text, behind the byte order mark.
std::string Utf16Le(const std::string& text) {
    std::string bytes;
    EXPECT_TRUE(lumo::EncodeStore(text, lumo::StoreEncoding::kUtf16Le, &bytes));
    return bytes;
}

// A file changed in the file-system clock's current tick is read again on
// every call, since a second change in the same tick would not show; the
// tests that count reads let that tick pass.
void LetTheClockTick() { usleep(50 * 1000); }

}  // namespace

class StoreFileTest : public TempConfigHome {
protected:
    // Uses lstat, so a link is described itself and not its target. When the path is missing, the
    // failure is recorded and a zeroed struct comes back, so the caller's own checks still run.
    struct stat Stat(const std::string& path) const {
        struct stat info {};
        EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
        return info;
    }
};

// A write reads the store once more, under the writers' lock, since only
// there no other writer can change it.
TEST_F(StoreFileTest, AStoreIsReadOncePerOpenedKeyAndAgainForEachWrite) {
    WriteStore(std::string(kSection) + "\"LumoCount\"=dword:00000004\n");
    LetTheClockTick();
    // The counter is a running total, so the test compares differences, taking a new starting
    // value before the write.
    size_t before = lumo::RegistryStoreReadCount();
    // The default of 1 differs from the stored 4, so a store that was not read would show here.
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 4);
    EXPECT_EQ(lumo::RegistryStoreReadCount() - before, 1u);
    before = lumo::RegistryStoreReadCount();
    EXPECT_EQ(SettingsSetWord("LumoCount", 5), 1);
    EXPECT_EQ(lumo::RegistryStoreReadCount() - before, 2u);
}

// The key handle stays open across both changes, so a value remembered from the time of opening
// would fail the test.
TEST_F(StoreFileTest, AnOpenKeySeesChangesMadeSinceItWasOpened) {
    WriteStore(std::string(kSection) + "\"LumoCount\"=dword:00000004\n");
    HKEY reader = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, KEY_QUERY_VALUE, &reader), ERROR_SUCCESS);
    // Another process writes; then an editor rewrites the file in place.
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    // The write happens in a child so that nothing it leaves in memory can reach this process.
    // _exit skips the test framework's cleanup, which belongs to the parent, and turns the result
    // 1 into exit status 0.
    if (writer == 0) _exit(SettingsSetWord("LumoCount", 6) == 1 ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    BYTE data[4] = {};
    DWORD size = sizeof data;
    ASSERT_EQ(RegQueryValueEx(reader, "LumoCount", nullptr, nullptr, data, &size), ERROR_SUCCESS);
    // A dword is stored with its low byte first, so 6 arrives as 06 00 00 00 and the first byte is
    // enough to tell the values apart.
    EXPECT_EQ(data[0], 6);

    { std::ofstream(storePath(), std::ios::binary | std::ios::in | std::ios::out) << std::string(kSection) + "\"LumoCount\"=dword:00000007\n"; }
    // Opening with in and out overwrites without truncating, so the file keeps its inode, and its
    // length too, as a single digit differs; of its metadata, the times alone can show the change.
    // The size is set again because RegQueryValueEx uses it for both the buffer's capacity and the
    // length returned.
    size = sizeof data;
    ASSERT_EQ(RegQueryValueEx(reader, "LumoCount", nullptr, nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(data[0], 7);
    RegCloseKey(reader);
}

TEST_F(StoreFileTest, AFileOverTheLimitIsNeitherReadNorReplaced) {
    // The newlines alone are 1048576 bytes, and the section and value in front of them take the
    // file past that. The same section and value are read as 4 in other tests, so the size must be
    // what turns this file away.
    const std::string large = std::string(kSection) + "\"LumoCount\"=dword:00000004\n" + std::string(1024 * 1024, '\n');
    WriteStore(large);
    // The answer is the caller's default, not the stored 4.
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 1);
    EXPECT_EQ(SettingsSetWord("LumoCount", 3), 0);
    EXPECT_EQ(ReadStore(), large);
}

TEST_F(StoreFileTest, NoWriteGrowsTheStorePastTheLimit) {
    WriteStore(std::string(kSection) + "\"LumoCount\"=dword:00000004\n");
    const std::string before = ReadStore();
    // Written as hex, 400 kB of data take three times as many bytes of text.
    std::vector<BYTE> big(400 * 1024, 0xAB);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // 409600 bytes are well under 1 MiB as data, but at three characters each, as in "ab,", they
    // make 1228800 bytes of text. The limit therefore has to be applied to the text about to be
    // written, not to the size of the value.
    EXPECT_NE(RegSetValueEx(key, "Big", 0, REG_BINARY, big.data(), DWORD(big.size())), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(ReadStore(), before);
    // The refused write must not have disturbed what later reads see either.
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 4);
}

TEST_F(StoreFileTest, AUtf16ExportIsReadAndWrittenBackInUtf16) {
    // The comment line holds three-byte UTF-8 sequences and one four-byte sequence, which becomes
    // a surrogate pair in UTF-16. It has to survive the rewrite along with the CRLF line ends and
    // the untouched RandomSeed.
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\r\n"
        "; \xE3\x83\xAB\xE3\x83\xA2 \xF0\x9F\x8C\x99\r\n"
        "\"LumoCount\"=dword:00000004\r\n"
        "\"RandomSeed\"=hex:4e,04,00,00\r\n";
    WriteStore(Utf16Le(text));
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 4);
    // One write changes a value that exists and the next adds a new one, which covers replacing in
    // place and appending.
    ASSERT_EQ(SettingsSetWord("LumoCount", 6), 1);
    ASSERT_EQ(SettingsSetWord("Other", 2), 1);
    std::string expected = text;
    // "dword:00000004" is 14 characters long and so is its replacement, so the text around it
    // stays where it was. The new value is expected at the end of the section with a CRLF of its
    // own.
    expected.replace(expected.find("dword:00000004"), 14, "dword:00000006");
    expected += "\"Other\"=dword:00000002\r\n";
    EXPECT_EQ(ReadStore(), Utf16Le(expected));
}

struct UnreadableCase {
    const char* label;
    // A std::string rather than a char pointer, since the cases hold NUL bytes.
    std::string bytes;
};

class UnreadableStoreTest : public StoreFileTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Reading falls back to the caller's default, and both kinds of write fail rather than replace a
// file whose contents could not be understood.
TEST_P(UnreadableStoreTest, IsLeftByteForByteAndTheDefaultsApply) {
    WriteStore(GetParam().bytes);
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 1);
    EXPECT_EQ(SettingsSetWord("LumoCount", 3), 0);
    EXPECT_EQ(SettingsSetBinary("RandomSeed", "\1\0\0\0", 4), 0);
    EXPECT_EQ(ReadStore(), GetParam().bytes);
}

// The lengths are given explicitly because a bare literal would end at its first NUL. "\0004" is
// the three-digit escape \000 followed by the character 4; a shorter "\04" would be a single
// control character. In utf16_lone_surrogate the unit D800 is followed by a newline instead of a
// low half, and utf16_odd_length ends on half a unit.
INSTANTIATE_TEST_SUITE_P(
    Forms, UnreadableStoreTest,
    ::testing::Values(
        UnreadableCase{"utf16_without_mark", std::string("R\0E\0G\0E\0D\0I\0T\0004\0\n\0", 18)},
        UnreadableCase{"utf16_big_endian", std::string("\xFE\xFF\0R\0E\0G\0E\0D\0I\0T\0004\0\n", 20)},
        UnreadableCase{"utf16_odd_length", std::string("\xFF\xFER\0E\0G\0\n", 9)},
        UnreadableCase{"utf16_lone_surrogate", std::string("\xFF\xFER\0\x00\xD8\n\0", 8)},
        UnreadableCase{"utf16_nul", std::string("\xFF\xFER\0\0\0\n\0", 8)},
        UnreadableCase{"binary", std::string("\x00\xff\xfe\x01[\n\"\\\n", 10)},
        UnreadableCase{"nul_in_text", std::string(kSection) + std::string("\"LumoCount\"=dword:1\0\n", 21)}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) { return std::string(info.param.label); });

TEST_F(StoreFileTest, ALinkedStoreIsWrittenThroughItsLink) {
    const std::string dotfiles = home_ + "/dotfiles";
    std::filesystem::create_directories(dotfiles);
    std::filesystem::create_directories(folder());
    // A relative target counts from the folder holding the link, not from the working directory,
    // so both forms have to lead to the same file.
    for (const std::string& link : {std::string("../dotfiles/lumo.reg"), dotfiles + "/lumo.reg"}) {
        SCOPED_TRACE(link);
        { std::ofstream(dotfiles + "/lumo.reg") << kSection << "\"LumoCount\"=dword:00000004\n"; }
        // Nothing is there in the first round, and remove then just returns false. In the second
        // it takes away the link itself and leaves the target alone.
        std::filesystem::remove(storePath());
        std::filesystem::create_symlink(link, storePath());
        ASSERT_EQ(SettingsSetWord("LumoCount", 5), 1);
        EXPECT_TRUE(std::filesystem::is_symlink(storePath()));
        // The link's text is compared too, since a link made anew with a resolved path would still
        // pass the check before.
        EXPECT_EQ(std::filesystem::read_symlink(storePath()), link);
        EXPECT_EQ(ReadStore(), std::string(kSection) + "\"LumoCount\"=dword:00000005\n");
        // Both folders are searched because a temporary file could be left beside the link or
        // beside its target; the lock file may stay.
        for (const std::string& place : {dotfiles, folder()}) {
            for (const auto& item : std::filesystem::directory_iterator(place)) {
                std::string name = item.path().filename().string();
                EXPECT_TRUE(name == "lumo.reg" || name == "user.reg" || name == "user.reg.lock") << name;
            }
        }
    }
}

TEST_F(StoreFileTest, ALinkToAMissingFileMakesItAndALoopIsNotWritten) {
    std::filesystem::create_directories(folder());
    // The target does not exist yet, so the write has to create it where the link points instead
    // of putting a plain file in the link's place.
    std::filesystem::create_symlink("elsewhere.reg", storePath());
    ASSERT_EQ(SettingsSetWord("LumoCount", 5), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(storePath()));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder() + "/elsewhere.reg"));
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 5);

    std::filesystem::remove(storePath());
    // The store's own name is user.reg, so this link points to itself and can never be resolved.
    std::filesystem::create_symlink("user.reg", storePath());
    EXPECT_EQ(SettingsSetWord("LumoCount", 6), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(storePath()));
}

TEST_F(StoreFileTest, ARewriteKeepsTheFilesOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "giving files away needs root";
    WriteStore(std::string(kSection) + "\"LumoCount\"=dword:00000004\n");
    // Owner and group are different numbers so that mixing them up would show. The mode 0640 also
    // differs from the 0600 that a newly made store gets, so a rewrite that fell back to the
    // defaults would fail.
    ASSERT_EQ(chown(storePath().c_str(), 4321, 4322), 0);
    ASSERT_EQ(chmod(storePath().c_str(), 0640), 0);
    ASSERT_EQ(SettingsSetWord("LumoCount", 5), 1);
    struct stat info = Stat(storePath());
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 5);
}

TEST_F(StoreFileTest, WhatRootMakesInAUsersFolderBelongsToTheUser) {
    if (geteuid() != 0) GTEST_SKIP() << "giving files away needs root";
    // The home folder is the one thing given to the user beforehand; the folder, the store and the
    // lock file are all made by the write that follows, running as root.
    ASSERT_EQ(chown(home_.c_str(), 4321, 4322), 0);
    ASSERT_EQ(SettingsSetWord("LumoCount", 5), 1);
    for (const std::string& path : {folder(), storePath(), folder() + "/user.reg.lock"}) {
        struct stat info = Stat(path);
        EXPECT_EQ(info.st_uid, 4321u) << path;
        EXPECT_EQ(info.st_gid, 4322u) << path;
    }
    EXPECT_EQ(Stat(storePath()).st_mode & 0777, 0600u);
    EXPECT_EQ(Stat(folder()).st_mode & 0777, 0700u);
}

// The lock held by another process for longer than any writer waits.
class HeldLockTest : public StoreFileTest {
protected:
    void SetUp() override {
        StoreFileTest::SetUp();
        WriteStore(std::string(kSection) + "\"LumoCount\"=dword:00000004\n");
        // Creates the lock file before the fork, so the child can open it without O_CREAT. This
        // descriptor is not locked itself.
        lock_ = open((folder() + "/user.reg.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock_, 0);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        holder_ = fork();
        ASSERT_GE(holder_, 0);
        if (holder_ == 0) {
            // The child opens the file anew because a flock belongs to the open file description.
            // Had it locked the inherited descriptor, the parent's copy would keep the lock alive
            // after the child was killed.
            int fd = open((folder() + "/user.reg.lock").c_str(), O_RDONLY);
            if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
            // The byte is sent once the lock is held, so the parent's read below keeps the test
            // from starting too early.
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        close(ready[1]);
    }
    void TearDown() override {
        // The check matters because kill with -1 would signal every process this one may signal. A
        // test that has ended the holder itself sets holder_ back to -1.
        if (holder_ > 0) {
            kill(holder_, SIGKILL);
            waitpid(holder_, nullptr, 0);
        }
        if (lock_ >= 0) close(lock_);
        StoreFileTest::TearDown();
    }

    pid_t holder_ = -1;
    int lock_ = -1;
};

TEST_F(HeldLockTest, WritersGiveUpAndWriteNothing) {
    const std::string before = ReadStore();
    EXPECT_EQ(SettingsSetWord("LumoCount", 5), 0);
    EXPECT_EQ(SettingsSetBinary("RandomSeed", "\1\0\0\0", 4), 0);
    EXPECT_EQ(ReadStore(), before);
    // Reading does not wait for the lock, so the stored value is still available while a writer is
    // shut out.
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 4);
    // Once the holder lets go, writes go through again.
    kill(holder_, SIGKILL);
    // Once the holder is reaped, its descriptor is closed and the lock with it, so the write below
    // finds the lock free.
    waitpid(holder_, nullptr, 0);
    holder_ = -1;
    EXPECT_EQ(SettingsSetWord("LumoCount", 5), 1);
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 5);
}

TEST_F(HeldLockTest, AStopSignalEndsTheWaitAtOnce) {
    const std::string before = ReadStore();
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // The handlers go in before the byte is sent, since otherwise SIGTERM could arrive early
        // and kill the child, which would then not count as exited.
        lumo::InstallLifetimeHandlers();
        char byte = 1;
        if (write(report[1], &byte, 1) != 1) _exit(2);
        // Status 0 stands for a write that gave up, 1 for one that went through despite the lock,
        // and 2 for a failed report.
        _exit(SettingsSetWord("LumoCount", 5) == 0 ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(read(report[0], &byte, 1), 1);
    close(report[0]);
    close(report[1]);
    // Gives the child time to reach the wait for the lock.
    usleep(300 * 1000);
    // Timed from the signal: about 1.7 of the writer's two seconds are still left, so returning
    // within one second means the signal cut the wait short.
    const auto signalled = std::chrono::steady_clock::now();
    kill(writer, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    const auto waited = std::chrono::steady_clock::now() - signalled;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Writers otherwise wait two seconds.
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
    EXPECT_EQ(ReadStore(), before);
}

// Run as root with another user's config home (sudo -E), a link the user
// planted is followed only to that user's own file in that user's own
// folder; anything else is left alone and nothing is written.
struct PlantedLinkCase {
    const char* label;
    // Owner of the file the link leads to; folderOwner is that of the folder holding it.
    uid_t fileOwner;
    uid_t folderOwner;
    bool written;
};

class PlantedLinkTest : public StoreFileTest, public ::testing::WithParamInterface<PlantedLinkCase> {};

TEST_P(PlantedLinkTest, IsFollowedOnlyToTheUsersOwnFiles) {
    if (geteuid() != 0) GTEST_SKIP() << "a run for another user needs root";
    constexpr uid_t kUser = 4321;
    const std::string elsewhere = home_ + "/elsewhere";
    std::filesystem::create_directories(folder());
    std::filesystem::create_directories(elsewhere);
    // The process is root while the home and store folders belong to the user, which is what makes
    // this a run for someone else.
    for (const std::string& path : {home_, folder()}) ASSERT_EQ(chown(path.c_str(), kUser, kUser), 0);
    ASSERT_EQ(chown(elsewhere.c_str(), GetParam().folderOwner, GetParam().folderOwner), 0);
    const std::string target = elsewhere + "/target";
    const std::string original = std::string(kSection) + "\"LumoCount\"=dword:00000004\n";
    { std::ofstream(target) << original; }
    ASSERT_EQ(chown(target.c_str(), GetParam().fileOwner, GetParam().fileOwner), 0);
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    std::filesystem::create_symlink(target, storePath());

    EXPECT_EQ(SettingsSetWord("LumoCount", 5), GetParam().written ? 1 : 0);
    EXPECT_TRUE(std::filesystem::is_symlink(storePath()));
    struct stat info = Stat(target);
    // The owner and mode must hold in the written case as well, where root has done the writing.
    EXPECT_EQ(info.st_uid, GetParam().fileOwner);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // Read straight from the target, so the result does not depend on how the store follows its
    // link.
    std::ifstream file(target);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), GetParam().written ? std::string(kSection) + "\"LumoCount\"=dword:00000005\n" : original);
    // No temporary or lock file may appear next to the target, whether or not the write went
    // through.
    for (const auto& item : std::filesystem::directory_iterator(elsewhere))
        EXPECT_EQ(item.path().filename().string(), "target");
}

// The two mixed cases each have one wrong owner, so checking just the file or just the folder
// would let one of them through.
INSTANTIATE_TEST_SUITE_P(
    Owners, PlantedLinkTest,
    ::testing::Values(PlantedLinkCase{"RootsFileInRootsFolder", 0, 0, false},
                      PlantedLinkCase{"UsersFileInRootsFolder", 4321, 0, false},
                      PlantedLinkCase{"RootsFileInUsersFolder", 0, 4321, false},
                      PlantedLinkCase{"UsersFileInUsersFolder", 4321, 4321, true}),
    [](const ::testing::TestParamInfo<PlantedLinkCase>& info) { return std::string(info.param.label); });

TEST_F(StoreFileTest, RunForAnotherUserTheStoreFolderMayNotLeadIntoSomeoneElses) {
    if (geteuid() != 0) GTEST_SKIP() << "a run for another user needs root";
    const std::string rootsFolder = home_ + "/roots";
    std::filesystem::create_directories(rootsFolder);
    ASSERT_EQ(chown(home_.c_str(), 4321, 4321), 0);
    // The user's link, in the user's folder, to a folder of root's.
    std::filesystem::create_directory_symlink(rootsFolder, folder());
    // lchown changes the link itself; chown would follow it and hand root's folder to the user,
    // and the case would be lost.
    ASSERT_EQ(lchown(folder().c_str(), 4321, 4321), 0);
    EXPECT_EQ(SettingsSetWord("LumoCount", 5), 0);
    // Empty means that not even a lock file was made through the link.
    EXPECT_TRUE(std::filesystem::is_empty(rootsFolder));
}
