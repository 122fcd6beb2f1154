// The program against damaged or unreachable settings: the store that
// cannot be read or written, odd character counts, seeds of every length
// and a store full of noise. The saver runs with its defaults, ends with 0,
// and never loses what the store held.
#include "support/saver_run.h"

#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace faults {
namespace {

using lumo_test::Pause;
using lumo_test::SaverRun;

// What the program stores at exit after seeding with `seed` and taking one
// draw: the generator's next value, 4 bytes little-endian.
std::vector<uint8_t> SeedStoredAfter(uint32_t seed) {
    uint32_t state = seed * 214013u + 2531011u;
    uint32_t draw = (state >> 16) & 0x7FFF;
    return {uint8_t(draw), uint8_t(draw >> 8), 0, 0};
}

// The bytes of the store's last "RandomSeed" line; empty when there is none.
std::vector<uint8_t> StoredSeedBytes(const std::string& store) {
    const std::string marker = "\"RandomSeed\"=hex:";
    size_t at = store.rfind(marker);
    std::vector<uint8_t> bytes;
    if (at == std::string::npos) return bytes;
    std::string list = store.substr(at + marker.size(), store.find('\n', at) - at - marker.size());
    for (size_t i = 0; i + 1 < list.size(); i += 3) bytes.push_back(uint8_t(std::stoul(list.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string HexList(const std::vector<uint8_t>& bytes) {
    std::string list;
    char byte[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        snprintf(byte, sizeof byte, "%02x", bytes[i]);
        list += (i ? "," : "") + std::string(byte);
    }
    return list;
}

class StoreFaultTest : public SaverRun {};

// True while a viewable window of the configuration dialog shows.
bool DialogShown(lumo_test::X11Client& x) {
    for (Window window : x.Stacking()) {
        if (lumo_test::ClassOf(x.display(), window) == "LumoDialog" && x.Geometry(window).viewable) return true;
    }
    return false;
}

// Where the store should be, something that is not a readable store file,
// or a set-up in which no write may happen: these stop root as well as
// anyone else, but for the link, which is planted for root.
enum class Blocked { kStoreIsAFolder, kFolderIsAFile, kLockIsAFifo, kFileSizeLimit, kLinkPlantedForRoot };

constexpr uid_t kOtherUser = 4321;

class UnreachableStoreTest : public SaverRun, public ::testing::WithParamInterface<Blocked> {
protected:
    void Block() {
        const std::string store = StoreWith("\"LumoCount\"=dword:00000003\n");
        switch (GetParam()) {
            case Blocked::kStoreIsAFolder:
                std::filesystem::create_directories(StorePath());
                return;
            case Blocked::kFolderIsAFile:
                std::ofstream(StoreFolder()) << "not a folder";
                return;
            case Blocked::kLockIsAFifo:
                // A fifo has no writer: a blocking open of it would never return.
                WriteStore(store);
                ASSERT_EQ(mkfifo((StoreFolder() + "/user.reg.lock").c_str(), 0600), 0);
                kept_ = store;
                return;
            case Blocked::kFileSizeLimit:
                WriteStore(store);
                limits = {{RLIMIT_FSIZE, 0}};
                kept_ = store;
                return;
            case Blocked::kLinkPlantedForRoot:
                PlantLink();
                return;
        }
    }
    // A user's store that links to a file only root may write, in a folder
    // of root's, as the administrator's sudo -E would find it.
    void PlantLink() {
        if (geteuid() != 0) GTEST_SKIP() << "a run for another user needs root";
        const std::string rootsFolder = home_ + "/roots";
        std::filesystem::create_directories(rootsFolder);
        std::filesystem::create_directories(StoreFolder());
        for (const std::string& path : {home_, StoreFolder()}) ASSERT_EQ(chown(path.c_str(), kOtherUser, kOtherUser), 0);
        kept_ = "root's own file\n";
        std::ofstream(rootsFolder + "/file") << kept_;
        ASSERT_EQ(chmod((rootsFolder + "/file").c_str(), 0600), 0);
        std::filesystem::create_symlink(rootsFolder + "/file", StorePath());
        ASSERT_EQ(lchown(StorePath().c_str(), kOtherUser, kOtherUser), 0);
    }
    // Only the files that were there, with what they held.
    ::testing::AssertionResult StillBlocked() const {
        switch (GetParam()) {
            case Blocked::kStoreIsAFolder:
                if (std::filesystem::is_directory(StorePath())) return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "the folder in the store's place went";
            case Blocked::kFolderIsAFile: {
                std::ifstream file(StoreFolder());
                std::string text;
                std::getline(file, text);
                if (std::filesystem::is_regular_file(StoreFolder()) && text == "not a folder")
                    return ::testing::AssertionSuccess();
                return ::testing::AssertionFailure() << "the file in the folder's place changed";
            }
            case Blocked::kLockIsAFifo:
            case Blocked::kFileSizeLimit:
            case Blocked::kLinkPlantedForRoot:
                break;
        }
        if (ReadStore() != kept_) return ::testing::AssertionFailure() << "the store now holds " << ReadStore();
        const std::string linkedFolder = home_ + "/roots";
        for (const std::string& folder : {StoreFolder(), linkedFolder}) {
            if (!std::filesystem::exists(folder)) continue;
            for (const auto& item : std::filesystem::directory_iterator(folder)) {
                std::string name = item.path().filename().string();
                if (name != "user.reg" && name != "user.reg.lock" && name != "file")
                    return ::testing::AssertionFailure() << "left behind: " << item.path();
            }
        }
        return ::testing::AssertionSuccess();
    }
    std::string kept_;
};

TEST_P(UnreachableStoreTest, SaverRunsWithItsDefaultsAndEndsWithZero) {
    StartServer();
    Block();
    if (IsSkipped() || HasFatalFailure()) return;
    Run({"/s"});
    ASSERT_NE(FindSaverWindow(), 0u);
    EXPECT_TRUE(StillRunning(800));
    x->Click(1);
    EXPECT_TRUE(EndsWithZero());
    EXPECT_TRUE(StillBlocked());
}

// OK says that the count could not be stored, and the dialog comes back
// with it; Esc then ends the program as usual.
TEST_P(UnreachableStoreTest, DialogOkSaysTheCountWasNotStored) {
    StartServer({"640x480x24"});
    Block();
    if (IsSkipped() || HasFatalFailure()) return;
    Run({});
    ASSERT_TRUE(lumo_test::PollUntil([&] { return DialogShown(*x); }, 10000));
    Pause(300);
    // The focus starts on OK.
    x->PressKey(XK_Return);
    ASSERT_TRUE(lumo_test::PollUntil([&] { return MessageBoxShown(); }, 4000)) << "no word of the failure";
    x->PressKey(XK_Return);
    ASSERT_TRUE(lumo_test::PollUntil([&] { return !MessageBoxShown() && DialogShown(*x); }, 4000));
    Pause(300);
    x->PressKey(XK_Escape);
    EXPECT_TRUE(EndsWithZero(5000));
    EXPECT_TRUE(StillBlocked());
}

INSTANTIATE_TEST_SUITE_P(Places, UnreachableStoreTest,
                         ::testing::Values(Blocked::kStoreIsAFolder, Blocked::kFolderIsAFile, Blocked::kLockIsAFifo,
                                           Blocked::kFileSizeLimit, Blocked::kLinkPlantedForRoot),
                         [](const ::testing::TestParamInfo<Blocked>& info) -> std::string {
                             switch (info.param) {
                                 case Blocked::kStoreIsAFolder: return "StoreIsAFolder";
                                 case Blocked::kFolderIsAFile: return "FolderIsAFile";
                                 case Blocked::kLockIsAFifo: return "LockIsAFifo";
                                 case Blocked::kFileSizeLimit: return "FileSizeLimit";
                                 case Blocked::kLinkPlantedForRoot: return "LinkPlantedForRoot";
                             }
                             return "";
                         });

struct CountCase {
    const char* label;
    const char* valueLine;
    bool charactersShown;
};

class StoredCountTest : public SaverRun, public ::testing::WithParamInterface<CountCase> {};

TEST_P(StoredCountTest, SaverRunsWithTheCountItCanUse) {
    StartServer();
    WriteStore(StoreWith(std::string(GetParam().valueLine) + "\n"));
    Run({"/s"});
    Window window = FindSaverWindow();
    ASSERT_NE(window, 0u);
    Pause(500);
    std::vector<uint32_t> before = x->ReadPixels(window, 0, 0, 320, 240);
    Pause(1500);
    std::vector<uint32_t> after = x->ReadPixels(window, 0, 0, 320, 240);
    EXPECT_EQ(before != after, GetParam().charactersShown);
    ASSERT_TRUE(StillRunning(0));
    x->Click(1);
    EXPECT_TRUE(EndsWithZero());
    EXPECT_NE(ReadStore().find(GetParam().valueLine), std::string::npos) << "the stored count was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Counts, StoredCountTest,
    ::testing::Values(CountCase{"Zero", "\"LumoCount\"=dword:00000000", false},
                      CountCase{"Ten", "\"LumoCount\"=dword:0000000a", true},
                      CountCase{"Largest", "\"LumoCount\"=dword:0000ffff", true},
                      // Read as its bytes: "5" and its terminating zero, 53.
                      CountCase{"Text", "\"LumoCount\"=\"5\"", true}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.label); });

TEST_F(StoreFaultTest, SeedsOfEveryLengthFromNoneToEightBytes) {
    StartServer();
    const std::vector<uint8_t> stored = {0x39, 0x30, 0x05, 0x80, 0x11, 0x22, 0x33, 0x44};
    for (size_t length = 0; length <= stored.size(); ++length) {
        std::vector<uint8_t> seedBytes(stored.begin(), stored.begin() + length);
        WriteStore(StoreWith("\"LumoCount\"=dword:00000003\n\"RandomSeed\"=hex:" + HexList(seedBytes) + "\n"));
        // A switch that names no mode: the program only reads and stores the seed.
        Run({"q"});
        ASSERT_TRUE(EndsWithZero()) << length << " bytes";
        // A shorter value fills the low bytes; a longer one is refused and 1102 is used.
        uint32_t seed = 1102;
        if (length <= 4) {
            seed = 0;
            for (size_t i = 0; i < length; ++i) seed |= uint32_t(seedBytes[i]) << (8 * i);
        }
        std::string store = ReadStore();
        EXPECT_EQ(StoredSeedBytes(store), SeedStoredAfter(seed)) << length << " bytes";
        EXPECT_NE(store.find("\"LumoCount\"=dword:00000003"), std::string::npos) << length << " bytes";
    }
}

TEST_F(StoreFaultTest, CorruptStoreIsKeptAndTheSaverRunsWithItsDefaults) {
    StartServer();
    std::string noise = "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver\n\"LumoCount\"=dword:zz\n";
    // Any byte but NUL, which no registry text holds.
    for (int i = 0; i < 2000; ++i) noise.push_back(char((i * 167 + 13) % 255 + 1));
    noise += "\n\"RandomSeed\"=hex:4e,\\\n";
    WriteStore(noise);

    Run({"/s"});
    ASSERT_NE(FindSaverWindow(), 0u);
    EXPECT_TRUE(StillRunning(800));
    x->Click(1);
    EXPECT_TRUE(EndsWithZero());

    // A carriage return alone ends a line, and is written back as the
    // file's own line break.
    std::string kept = noise.substr(0, 1500);
    std::replace(kept.begin(), kept.end(), '\r', '\n');
    std::string store = ReadStore();
    EXPECT_EQ(store.find(kept) == std::string::npos, false) << "the damaged text was lost";
    EXPECT_EQ(StoredSeedBytes(store).size(), 4u);
}

// Another process (the test) holds the writers' lock throughout: the exit's
// write of the seed gives up after a bounded wait, or at once on a stop
// signal, and the program still ends with 0 and leaves the store as it was.
TEST_F(StoreFaultTest, AHeldLockDelaysTheExitOnlyBrieflyAndAStopEndsItAtOnce) {
    StartServer();
    WriteStore(StoreWith("\"LumoCount\"=dword:00000003\n"));
    const std::string before = ReadStore();
    int lock = open((StoreFolder() + "/user.reg.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    Run({"q"});
    EXPECT_TRUE(EndsWithZero(6000));
    EXPECT_EQ(ReadStore(), before);

    Run({"q"});
    Pause(300);
    ASSERT_TRUE(StillRunning(0));
    kill(program->Pid(), SIGTERM);
    EXPECT_TRUE(EndsWithZero(1000));
    EXPECT_EQ(ReadStore(), before);

    // The full-screen saver still ends after its click.
    Run({"/s"});
    ASSERT_NE(FindSaverWindow(), 0u);
    Pause(300);
    x->Click(1);
    EXPECT_TRUE(EndsWithZero(4000));
    EXPECT_EQ(ReadStore(), before);
    close(lock);
}

// OK while another process holds the lock: after the bounded wait the
// program says the count was not stored and shows the dialog again with the
// number typed, which a second OK stores once the lock is free.
TEST_F(StoreFaultTest, AHeldLockAtTheDialogsOkSaysSoAndKeepsTheNumber) {
    StartServer({"640x480x24"});
    WriteStore(StoreWith("\"LumoCount\"=dword:00000003\n"));
    int lock = open((StoreFolder() + "/user.reg.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    Run({});
    ASSERT_TRUE(lumo_test::PollUntil([&] { return DialogShown(*x); }, 10000));
    Pause(300);
    x->PressKey(XK_Tab);  // Cancel
    x->PressKey(XK_Tab);  // the field, its text selected
    x->PressKey(XK_5);
    x->PressKey(XK_Return);
    ASSERT_TRUE(lumo_test::PollUntil([&] { return MessageBoxShown(); }, 5000)) << "no word of the failure";
    EXPECT_NE(ReadStore().find("\"LumoCount\"=dword:00000003"), std::string::npos);
    x->PressKey(XK_Return);
    ASSERT_TRUE(lumo_test::PollUntil([&] { return !MessageBoxShown() && DialogShown(*x); }, 4000));
    close(lock);
    Pause(300);
    x->PressKey(XK_Return);
    EXPECT_TRUE(EndsWithZero(5000));
    EXPECT_NE(ReadStore().find("\"LumoCount\"=dword:00000005"), std::string::npos) << ReadStore();
}

}  // namespace
}  // namespace faults
