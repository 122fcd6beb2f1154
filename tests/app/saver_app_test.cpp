// CSaverApp's start-up and exit hooks in this process, against a private X
// server: which mode each command line starts, what is read from and
// stored in the settings, and what is shown. The settings store and the
// message box are replaced at link time by the recorders below.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "anim/random.h"
#include "app/saver_app.h"
#include "app/settings.h"
#include "platform/framework/afx_internal.h"
#include "saver/saver_full_wnd.h"
#include "saver/saver_wnd.h"
#include "support/layer_environment.h"

namespace {

::testing::Environment* const xvfb =
    lumo_test::AddXvfbWithFreshLayerPerCase(800, 600, 24);

// Settings are held as raw bytes under their value names. Tests fill this before Start, the four
// Settings functions below serve CSaverApp from it, and what ExitInstance writes is read back
// here. Like the other recorders it outlives each test, so SetUp has to empty it.
std::map<std::string, std::vector<uint8_t>> store;
std::vector<std::string> boxes;
std::vector<UINT> boxTypes;
int configDialogRuns = 0;

}  // namespace

WORD SettingsGetWord(LPCSTR name, WORD defaultValue) {
    auto found = store.find(name);
    // A missing value or one longer than four bytes gives the default. A shorter one is accepted,
    // and an empty one reads as 0 rather than as the default.
    if (found == store.end() || found->second.size() > 4) return defaultValue;
    std::vector<uint8_t> bytes = found->second;
    // Leaves exactly two bytes: one stored byte is padded with zero, and bytes three and four are
    // dropped. {9, 0, 0, 0} reads as 9.
    bytes.resize(2, 0);
    return WORD(bytes[0] | bytes[1] << 8);
}

int SettingsSetWord(LPCSTR name, int value) {
    // Only the low 16 bits survive, in a four-byte value: 0x12345 is kept as 45 23 00 00.
    store[name] = {uint8_t(value), uint8_t(value >> 8), 0, 0};
    return 1;
}

int SettingsGetBinary(LPCSTR name, void* buffer, DWORD size) {
    auto found = store.find(name);
    // A value larger than the buffer fails and leaves the buffer alone. A shorter one succeeds and
    // writes only its own bytes, so the rest keeps what the caller put there.
    if (found == store.end() || found->second.size() > size) return 0;
    std::memcpy(buffer, found->second.data(), found->second.size());
    return 1;
}

int SettingsSetBinary(LPCSTR name, const void* data, DWORD size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    store[name] = std::vector<uint8_t>(bytes, bytes + size);
    return 1;
}

// Defines the member function itself, so a configuration run only counts up and no dialog waits
// for input.
void CSaverApp::RunConfigDialog() { ++configDialogRuns; }

namespace lumo {
int ShowMessageBox(HWND, LPCSTR text, LPCSTR, UINT type) {
    // Text and type are pushed together, so the same index in both vectors belongs to one box.
    // IDOK comes back at once, without waiting for a user.
    boxes.push_back(text);
    boxTypes.push_back(type);
    return IDOK;
}
}  // namespace lumo

namespace {

// The number the exit hook stores after the generator was seeded with `seed`.
uint32_t FirstDrawAfter(uint32_t seed) {
    // This reseeds the generator the application also draws from, so call it only after
    // ExitInstance has stored its number.
    SeedRandom(seed);
    return uint32_t(NextRandom());
}

std::vector<uint8_t> LittleEndian(uint32_t value) {
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

class SaverAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.clear();
        boxes.clear();
        boxTypes.clear();
        configDialogRuns = 0;
    }
    void TearDown() override {
        // The main window goes before the host, because destroying the host takes a preview child
        // with it.
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        if (host) ::DestroyWindow(host);
        MSG message;
        // Empties the queue, so that nothing posted during the case, such as WM_QUIT, is left
        // behind.
        while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    BOOL Start(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "/usr/bin/lumo-saver");
        // The fixture owns the strings because __argv points into them after Start returns. The
        // pointers are taken once the copy is complete, and they hold until the next Start
        // replaces the text.
        argumentText = arguments;
        argumentPointers.clear();
        for (std::string& argument : argumentText) argumentPointers.push_back(&argument[0]);
        // The list ends in a null pointer that __argc does not count: {"/p", "0"} gives __argc 3
        // and four pointers.
        argumentPointers.push_back(nullptr);
        __argc = int(argumentText.size());
        __argv = argumentPointers.data();
        return app.InitInstance();
    }
    HWND MakeHost(int width, int height) {
        // A popup without a border has a client area equal to its full size, which lets the
        // preview test compare against the width and height passed here.
        host = ::CreateWindowEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 10, 10, width, height,
                                nullptr, nullptr, AfxGetInstanceHandle(), nullptr);
        return host;
    }

    CSaverApp app;
    HWND host = nullptr;
    std::vector<std::string> argumentText;
    std::vector<char*> argumentPointers;
};

TEST_F(SaverAppTest, ConfigurationRunsForNoArgumentAndTheCSwitch) {
    // The letter counts in either case, with a slash, a dash or no prefix, and whatever follows it
    // is ignored.
    const std::vector<std::vector<std::string>> commandLines = {{}, {"c"}, {"/c"}, {"-C"}, {"/c:1234"}, {"config"}};
    for (const auto& arguments : commandLines) {
        configDialogRuns = 0;
        EXPECT_FALSE(Start(arguments));
        EXPECT_EQ(configDialogRuns, 1);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SaverAppTest, PasswordRequestShowsItsMessageOnceAndEnds) {
    EXPECT_FALSE(Start({"/a"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "パスワードの設定はできません");
    EXPECT_EQ(boxTypes[0], UINT(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(configDialogRuns, 0);
}

TEST_F(SaverAppTest, UnknownSwitchesEndSilently) {
    // Besides malformed switches, the list has preview requests without a usable host: no handle,
    // zero, letters, a number that is no window, and one too large for 64 bits.
    const std::vector<std::vector<std::string>> commandLines = {
        {"--s"}, {"-"}, {"/"}, {""}, {"x"}, {"/p"}, {"/p", "0"}, {"/p", "abc"}, {"/p", "999999"},
        {"/p", "99999999999999999999"}};
    for (const auto& arguments : commandLines) {
        EXPECT_FALSE(Start(arguments)) << arguments[0];
        EXPECT_EQ(app.m_pMainWnd, nullptr) << arguments[0];
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(configDialogRuns, 0);
    EXPECT_EQ(app.fullScreenMode, 0);
}

TEST_F(SaverAppTest, PreviewIsAChildFillingTheHostWithA640By480Scene) {
    store["LumoCount"] = {4, 0, 0, 0};
    HWND hostWindow = MakeHost(200, 150);
    ASSERT_NE(hostWindow, nullptr);
    ASSERT_TRUE(Start({"/p", std::to_string(reinterpret_cast<uintptr_t>(hostWindow))}));
    auto* window = dynamic_cast<CSaverWnd*>(app.m_pMainWnd);
    ASSERT_NE(window, nullptr);
    // The cast above would also accept a class derived from CSaverWnd, so this one rules out the
    // full-screen window.
    EXPECT_EQ(dynamic_cast<CSaverFullWnd*>(app.m_pMainWnd), nullptr);
    EXPECT_EQ(::GetParent(window->m_hWnd), hostWindow);
    RECT client{};
    ::GetClientRect(window->m_hWnd, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 150);
    // The scene keeps its own size although the client area is only 200 by 150.
    EXPECT_EQ(window->sceneWidth, 640);
    EXPECT_EQ(window->sceneHeight, 480);
    EXPECT_EQ(window->previewMode, 1);
    EXPECT_EQ(window->characterCount, 4);
    EXPECT_EQ(window->timerId, 69u);
    EXPECT_EQ(app.fullScreenMode, 0);
}

TEST_F(SaverAppTest, DestroyingThePreviewHostEndsTheLoop) {
    HWND hostWindow = MakeHost(100, 80);
    ASSERT_TRUE(Start({"p", std::to_string(reinterpret_cast<uintptr_t>(hostWindow))}));
    // The handle is saved now because m_pMainWnd is null once the host is gone.
    HWND preview = app.m_pMainWnd->m_hWnd;
    ::DestroyWindow(hostWindow);
    // The host is already destroyed, so TearDown must not destroy it again.
    host = nullptr;
    EXPECT_FALSE(::IsWindow(preview));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG message;
    bool quit = false;
    while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) quit = quit || message.message == WM_QUIT;
    EXPECT_TRUE(quit);
}

TEST_F(SaverAppTest, FullScreenCoversTheScreenAndDisablesTheInputMethodUntilExit) {
    store["LumoCount"] = {9, 0, 0, 0};
    ::WINNLSEnableIME(nullptr, TRUE);
    ASSERT_TRUE(Start({"/s"}));
    auto* window = dynamic_cast<CSaverFullWnd*>(app.m_pMainWnd);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->sceneWidth, 800);
    EXPECT_EQ(window->sceneHeight, 600);
    EXPECT_EQ(window->characterCount, 9);
    EXPECT_EQ(window->previewMode, 0);
    RECT bounds{};
    ::GetWindowRect(window->m_hWnd, &bounds);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.right, 800);
    EXPECT_EQ(bounds.bottom, 600);
    EXPECT_EQ(app.fullScreenMode, 1);
    EXPECT_EQ(app.savedImeState, TRUE);
    // The input method is off while the saver runs, and back on after exit.
    EXPECT_EQ(::WINNLSEnableIME(nullptr, FALSE), FALSE);
    EXPECT_EQ(app.ExitInstance(), 0);
    // WINNLSEnableIME returns the previous state, so TRUE here shows that ExitInstance switched it
    // back on. Passing TRUE leaves it on afterwards.
    EXPECT_EQ(::WINNLSEnableIME(nullptr, TRUE), TRUE);
}

TEST_F(SaverAppTest, InputMethodIsNotTouchedOutsideFullScreen) {
    ::WINNLSEnableIME(nullptr, TRUE);
    Start({"/a"});
    app.ExitInstance();
    EXPECT_EQ(::WINNLSEnableIME(nullptr, TRUE), TRUE);
}

TEST_F(SaverAppTest, SeedComesFromTheStoreOr1102AndTheNextOneIsStored) {
    const struct {
        const char* what;
        std::vector<uint8_t> stored;
        bool present;
        uint32_t seed;
    } cases[] = {
        {"missing", {}, false, 1102},
        {"four bytes", {0x78, 0x56, 0x34, 0x12}, true, 0x12345678},
        {"two bytes fill the low end", {0x34, 0x12}, true, 0x1234},
        {"five bytes do not fit", {1, 2, 3, 4, 5}, true, 1102},
    };
    for (const auto& c : cases) {
        store.clear();
        if (c.present) store["RandomSeed"] = c.stored;
        // An unknown switch opens no window, so nothing draws between seeding and exit, and the
        // stored number is the first draw.
        Start({"/x"});
        EXPECT_EQ(app.ExitInstance(), 0);
        EXPECT_EQ(store["RandomSeed"], LittleEndian(FirstDrawAfter(c.seed))) << c.what;
    }
}

TEST_F(SaverAppTest, StoredSeedIsAFifteenBitNumberAfterASaverRun) {
    HWND hostWindow = MakeHost(64, 48);
    ASSERT_TRUE(Start({"/p", std::to_string(reinterpret_cast<uintptr_t>(hostWindow))}));
    EXPECT_EQ(app.ExitInstance(), 0);
    const std::vector<uint8_t>& stored = store["RandomSeed"];
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[2], 0);
    EXPECT_EQ(stored[3], 0);
    // With the two high bytes zero, a second byte below 0x80 keeps the number under 0x8000.
    EXPECT_LT(stored[1], 0x80);
}

}  // namespace
