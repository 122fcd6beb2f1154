// The registry functions over the store file: return codes as on Windows,
// sizes, handles, and the file they leave behind.
#include <sys/stat.h>

#include "platform/win32.h"
#include "temp_config_home.h"

namespace {

// Calls the registry functions on one key below HKEY_CURRENT_USER and checks their return codes,
// the sizes they report and the state of their handles. Tests that care about what is saved then
// look past the functions at the store itself, reading its text or its file modes. Handles come
// from CreateKey when the test needs the key to exist, and from a separate open when it needs
// narrower rights or a fresh read.
const char kKeyPath[] = "Software\\veltrane\\qpr_saver";

}  // namespace

class RegistryApiTest : public TempConfigHome {
protected:
    // The caller closes the returned handle. EXPECT is used because ASSERT cannot return from a
    // function with a result, so after a failure the test goes on with whatever key holds.
    HKEY CreateKey(REGSAM access = KEY_WRITE | KEY_QUERY_VALUE) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                 &key, nullptr),
                  ERROR_SUCCESS);
        return key;
    }
};

TEST_F(RegistryApiTest, MissingKeyAndValueAreNotFound) {
    // Starts non-null so that the check below proves a failed open clears the handle.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, KEY_QUERY_VALUE, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);

    key = CreateKey();
    DWORD size = 4;
    BYTE data[4];
    // The key exists by now, so the same code here means that the value is missing.
    EXPECT_EQ(RegQueryValueEx(key, "LumoCount", nullptr, nullptr, data, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryApiTest, CreateReportsWhetherTheKeyIsNewAndOpenFindsIt) {
    DWORD disposition = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    RegCloseKey(key);
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);

    // Every key on the path opens, and a subkey below an open key too.
    HKEY parent = nullptr;
    // Nobody created this key by name; it exists because the longer path runs through it.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\veltrane", 0, KEY_QUERY_VALUE, &parent), ERROR_SUCCESS);
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyEx(parent, "qpr_saver", 0, KEY_QUERY_VALUE, &child), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(parent, "elsewhere", 0, KEY_QUERY_VALUE, &child), ERROR_FILE_NOT_FOUND);
    RegCloseKey(parent);
}

TEST_F(RegistryApiTest, QueryReportsSizesAsWindowsDoes) {
    HKEY key = CreateKey();
    const BYTE seed[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(RegSetValueEx(key, "RandomSeed", 0, REG_BINARY, seed, sizeof seed), ERROR_SUCCESS);

    DWORD type = 0;
    DWORD size = 0;
    // With no data buffer the call is a size query: it succeeds although size came in as 0.
    EXPECT_EQ(RegQueryValueEx(key, "RandomSeed", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(type, DWORD(REG_BINARY));

    BYTE small[4] = {9, 9, 9, 9};
    size = sizeof small;
    // Four bytes cannot hold five, so the call fails but still reports the size needed for a
    // second try.
    EXPECT_EQ(RegQueryValueEx(key, "RandomSeed", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);

    BYTE big[8] = {};
    size = sizeof big;
    EXPECT_EQ(RegQueryValueEx(key, "RandomSeed", nullptr, nullptr, big, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(0, memcmp(big, seed, 5));
    // The byte after the five copied ones keeps its zero, so nothing is written past the value's
    // length.
    EXPECT_EQ(big[5], 0);
    RegCloseKey(key);
}

TEST_F(RegistryApiTest, OtherTypesAreKeptAsTypedBytes) {
    HKEY key = CreateKey();
    const char text[] = "hello \"there\"";
    // Two strings, each with its zero, and one more zero that ends the list; sizeof passes all
    // five bytes.
    const BYTE multi[] = {'a', 0, 'b', 0, 0};
    ASSERT_EQ(RegSetValueEx(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, "Multi", 0, REG_MULTI_SZ, multi, sizeof multi), ERROR_SUCCESS);
    RegCloseKey(key);

    // A string is stored quoted, with its inner quotes escaped. REG_MULTI_SZ is type 7 and goes
    // out as hex(7), zeros included.
    EXPECT_NE(ReadStore().find("\"Text\"=\"hello \\\"there\\\"\""), std::string::npos) << ReadStore();
    EXPECT_NE(ReadStore().find("\"Multi\"=hex(7):61,00,62,00,00"), std::string::npos) << ReadStore();

    HKEY reader = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, KEY_QUERY_VALUE, &reader), ERROR_SUCCESS);
    char back[32] = {};
    DWORD type = 0;
    DWORD size = sizeof back;
    ASSERT_EQ(RegQueryValueEx(reader, "Text", nullptr, &type, reinterpret_cast<BYTE*>(back), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_STREQ(back, text);
    RegCloseKey(reader);
}

TEST_F(RegistryApiTest, HandlesAreCheckedAndRightsAreKept) {
    HKEY reader = nullptr;
    // The key has to exist first, as opening does not create it.
    RegCloseKey(CreateKey());
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kKeyPath, 0, KEY_QUERY_VALUE, &reader), ERROR_SUCCESS);
    const BYTE one[4] = {1, 0, 0, 0};
    // Rights belong to the handle: the key was created with write access, yet this one was opened
    // for queries only.
    EXPECT_EQ(RegSetValueEx(reader, "LumoCount", 0, REG_DWORD, one, 4), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCloseKey(reader), ERROR_SUCCESS);
    // The first close ends the handle, so closing or using it again must be refused, not reach
    // another key.
    EXPECT_EQ(RegCloseKey(reader), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueEx(reader, "LumoCount", 0, REG_DWORD, one, 4), ERROR_INVALID_HANDLE);
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueEx(reinterpret_cast<HKEY>(0x1234), "LumoCount", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
}

TEST_F(RegistryApiTest, StoreAndFolderArePrivateToTheUser) {
    HKEY key = CreateKey();
    const BYTE one[4] = {1, 0, 0, 0};
    ASSERT_EQ(RegSetValueEx(key, "LumoCount", 0, REG_DWORD, one, 4), ERROR_SUCCESS);
    RegCloseKey(key);
    struct stat info {};
    ASSERT_EQ(stat(storePath().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(folder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadStore(),
              "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n\"LumoCount\"=dword:00000001\n");
}

TEST_F(RegistryApiTest, HomeFolderIsUsedWhenNoConfigHomeIsSet) {
    unsetenv("XDG_CONFIG_HOME");
    const char* previousHome = getenv("HOME");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    std::string savedHome = previousHome ? previousHome : "";
    setenv("HOME", home_.c_str(), 1);
    HKEY key = CreateKey();
    RegCloseKey(key);
    struct stat info {};
    EXPECT_EQ(stat((home_ + "/.config/lumo-saver/user.reg").c_str(), &info), 0);
    // HOME belongs to the whole process, so it is put back, or removed if it was unset, for the
    // tests that follow.
    if (previousHome) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}
