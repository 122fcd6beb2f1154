// AfxMessageBox: icon, caption and owner. The target's message box is
// replaced at link time by the recorder below.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/afx_internal.h"

namespace {

struct ShownBox {
    HWND owner = nullptr;
    std::string text;
    std::string caption;
    UINT type = 0xFFFFFFFF;
};
// Shared by all tests here and never reset, so a test must call AfxMessageBox before it reads the
// fields.
ShownBox lastBox;

}  // namespace

namespace lumo {
// Takes the place of the real box without blocking; the IDOK it returns is what the tests expect
// back from AfxMessageBox.
int ShowMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    lastBox = ShownBox{owner, text, caption, type};
    return IDOK;
}
}  // namespace lumo

// The warning icon is added only when the caller names no icon; the button bits pass through
// unchanged, and an information or error icon is kept as given.
TEST(AfxMessageBox, PlainOkGetsTheWarningIcon) {
    const struct {
        UINT given;
        UINT shown;
    } cases[] = {
        {MB_OK, MB_OK | MB_ICONEXCLAMATION},
        {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
        {MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION},
        {MB_OK | MB_ICONERROR, MB_OK | MB_ICONERROR},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AfxMessageBox("x", c.given), IDOK);
        EXPECT_EQ(lastBox.type, c.shown) << c.given;
    }
}

TEST(AfxMessageBox, CaptionIsTheTitleAndOwnerTheMainWindow) {
    CWinApp app;
    EXPECT_EQ(AfxMessageBox("Timer Error"), IDOK);
    EXPECT_EQ(lastBox.text, "Timer Error");
    EXPECT_EQ(lastBox.caption, "framework_test");
    // The application object has no main window yet, so the box has no owner.
    EXPECT_EQ(lastBox.owner, nullptr);

    CWnd mainWindow;
    HWND handle = reinterpret_cast<HWND>(uintptr_t(0x7600));
    ASSERT_TRUE(mainWindow.Attach(handle));
    app.m_pMainWnd = &mainWindow;
    AfxMessageBox("\xE3\x83\x91");
    EXPECT_EQ(lastBox.owner, handle);
    EXPECT_EQ(lastBox.text, "\xE3\x83\x91");
    // The handle is made up, so it is unbound before the object goes out of scope.
    mainWindow.Detach();
}

// A name given to the application object takes precedence over the executable's name.
TEST(AfxMessageBox, NamedApplicationCaptionsWithItsName) {
    CWinApp app("Lumo");
    AfxMessageBox("x");
    EXPECT_EQ(lastBox.caption, "Lumo");
}
