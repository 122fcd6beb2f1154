// The application title from the executable's path, and the module
// functions it is read from.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/afx_internal.h"

namespace {

// A null module asks for the running program's own file. The buffer starts as an empty string, so
// if nothing is written the result is empty, which the first ModuleFileName test rejects.
std::string OwnPath() {
    char path[4096] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

}  // namespace

// The cases fix the edges of the cut: a drive colon separates like a slash, only the last
// extension goes (a.b.scr gives a.b), a dot in a folder name does not count, and a name that
// starts with its only dot stays whole.
TEST(AppTitle, IsTheBaseNameWithoutExtension) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"C:\\WINDOWS\\SYSTEM32\\LUMO.SCR", "LUMO"},
        {"/usr/lib/lumo/lumo-saver", "lumo-saver"},
        {"Lumo.scr", "Lumo"},
        {"lumo", "lumo"},
        {"/opt/saver.d/lumo", "lumo"},
        {"C:\\Saver\\a.b.scr", "a.b"},
        {"D:Lumo.scr", "Lumo"},
        {"/tmp/.scr", ".scr"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(lumo::AppTitleFromModulePath(c.path), c.title) << c.path;
}

TEST(AppTitle, DefaultsToThisExecutablesName) {
    // No CWinApp exists here, so the name has to come from the executable's path.
    ASSERT_EQ(AfxGetApp(), nullptr);
    EXPECT_STREQ(AfxGetAppName(), "framework_test");
}

TEST(ModuleFileName, IsTheRunningExecutable) {
    std::string path = OwnPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "framework_test");
    EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), nullptr, 0), 0u);
}

TEST(ModuleFileName, TooSmallBufferIsCutAndTerminated) {
    std::string path = OwnPath();
    char small[6];
    // The return value is the full buffer size, 6, although only five characters and the
    // terminating zero fit.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), DWORD(sizeof small));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(small), path.substr(0, 5));
}

TEST(ModuleHandle, ProgramHasOneNonNullHandle) {
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), module);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    EXPECT_EQ(AfxGetInstanceHandle(), module);
}
