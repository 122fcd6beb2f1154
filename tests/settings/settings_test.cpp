// The settings accessors against stores written by the program and by hand.
#include "app/settings.h"
#include "temp_config_home.h"

namespace {

// Checks the word and binary accessors in both directions: what they write is compared with the
// store's text, and what they read comes from a store written by hand or by an earlier call. A
// missing, malformed or oversized value gives the caller's default word, or a 0 result with the
// buffer untouched.
const char kSection[] = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n";

}  // namespace

class SettingsTest : public TempConfigHome {};

TEST_F(SettingsTest, NoKeyAtAllGivesTheDefaultsAndLeavesTheBufferAlone) {
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 1);
    DWORD seed = 0xABCD;
    EXPECT_EQ(SettingsGetBinary("RandomSeed", &seed, sizeof seed), 0);
    EXPECT_EQ(seed, 0xABCDu);
}

TEST_F(SettingsTest, OnlyTheLowWordIsStored) {
    // 65542 is 0x10006, whose low word is 6.
    EXPECT_EQ(SettingsSetWord("LumoCount", 65535 + 7), 1);
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), 6);
    EXPECT_NE(ReadStore().find("\"LumoCount\"=dword:00000006"), std::string::npos) << ReadStore();
}

TEST_F(SettingsTest, TheFirstWriteCreatesTheWholeKeyPath) {
    // The length is passed separately because the data contains zeros.
    ASSERT_EQ(SettingsSetBinary("RandomSeed", "\x4e\x04\x00\x00", 4), 1);
    EXPECT_EQ(ReadStore(), std::string(kSection) + "\"RandomSeed\"=hex:4e,04,00,00\n");
    DWORD seed = 0;
    EXPECT_EQ(SettingsGetBinary("RandomSeed", &seed, sizeof seed), 1);
    // The bytes 4e 04 00 00, lowest first, are 0x044e, or 1102.
    EXPECT_EQ(seed, 1102u);
}

// The test passes 1 as the default, so 1 is expected where a line cannot be used.
struct StoredWordCase {
    const char* line;
    WORD expected;
};

// SettingsTest already brings in the GoogleTest base class, so only the parameter interface is
// added.
class StoredWordTest : public SettingsTest, public ::testing::WithParamInterface<StoredWordCase> {};

TEST_P(StoredWordTest, ReadsTheFirstTwoBytesWhateverTheType) {
    WriteStore(std::string(kSection) + GetParam().line + "\n");
    EXPECT_EQ(SettingsGetWord("LumoCount", 1), GetParam().expected) << GetParam().line;
}

// In the five-byte case, cutting the value to its first two bytes would give 0x0201, or 513, so 1
// does prove the default.
INSTANTIATE_TEST_SUITE_P(
    HandWritten, StoredWordTest,
    ::testing::Values(StoredWordCase{"\"LumoCount\"=dword:00050003", 3},  // high word ignored
                      StoredWordCase{"\"LumoCount\"=\"5\"", 53},          // '5' and its terminating zero
                      StoredWordCase{"\"LumoCount\"=hex:07", 7},          // one byte: high byte 0
                      StoredWordCase{"\"LumoCount\"=hex:", 0},            // no bytes at all
                      StoredWordCase{"\"LumoCount\"=hex:01,02,03,04,05", 1},  // too long: the default
                      StoredWordCase{"\"LumoCount\"=dword:0000ffff", 65535},
                      StoredWordCase{"\"LumoCount\"=dword:", 1}),             // malformed: the default
    [](const ::testing::TestParamInfo<StoredWordCase>& info) { return "line" + std::to_string(info.index); });

TEST_F(SettingsTest, ASeedLongerThanTheBufferCannotBeRead) {
    WriteStore(std::string(kSection) + "\"RandomSeed\"=hex:01,02,03,04,05\n");
    DWORD seed = 1102;
    EXPECT_EQ(SettingsGetBinary("RandomSeed", &seed, sizeof seed), 0);
    EXPECT_EQ(seed, 1102u);
}

TEST_F(SettingsTest, AShortSeedFillsOnlyTheFirstBytes) {
    WriteStore(std::string(kSection) + "\"RandomSeed\"=hex:01,02\n");
    BYTE seed[4] = {9, 9, 9, 9};
    // A short value counts as success, so callers must preset the buffer: bytes beyond the stored
    // ones keep their old contents.
    EXPECT_EQ(SettingsGetBinary("RandomSeed", seed, sizeof seed), 1);
    EXPECT_EQ(seed[0], 1);
    EXPECT_EQ(seed[1], 2);
    EXPECT_EQ(seed[2], 9);
}

TEST_F(SettingsTest, WritesKeepTheOtherValue) {
    ASSERT_EQ(SettingsSetWord("LumoCount", 4), 1);
    ASSERT_EQ(SettingsSetBinary("RandomSeed", "\x01\x00\x00\x00", 4), 1);
    ASSERT_EQ(SettingsSetWord("LumoCount", 5), 1);
    // The second LumoCount write replaces its line in place, ahead of RandomSeed.
    EXPECT_EQ(ReadStore(), std::string(kSection) + "\"LumoCount\"=dword:00000005\n\"RandomSeed\"=hex:01,00,00,00\n");
}
