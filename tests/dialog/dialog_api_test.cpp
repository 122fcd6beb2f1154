// The dialog functions as a dialog procedure sees them, in this process
// under a private Xvfb: creation from a template, the control calls, the
// edit's selection messages and the result of EndDialog.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/win32.h"
#include "support/child_process.h"
#include "support/layer_environment.h"

namespace {

::testing::Environment* const xvfb =
    lumo_test::AddXvfbWithFreshLayerPerCase(800, 600, 24);

std::vector<BYTE> ConfigTemplate() {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCE(145), RT_DIALOG);
    const BYTE* data = found ? static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found))) : nullptr;
    return data ? std::vector<BYTE>(data, data + SizeofResource(nullptr, found)) : std::vector<BYTE>();
}

// What the test does inside WM_INITDIALOG; the dialog ends right after.
std::function<void(HWND)> onInit;

INT_PTR CALLBACK TestProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_INITDIALOG) return FALSE;
    EXPECT_EQ(lParam, 1234);
    if (onInit) onInit(dialog);
    EndDialog(dialog, 42);
    return TRUE;
}

}  // namespace

// fontconfig keeps its caches until FcFini, which Xft never calls.
extern "C" const char* __lsan_default_options() { return lumo_test::kLeakSuppressionsFlag; }

TEST(DialogApi, RunsATemplateFromMemoryAndReturnsTheEndDialogResult) {
    std::vector<BYTE> bytes = ConfigTemplate();
    ASSERT_FALSE(bytes.empty());
    onInit = [](HWND dialog) {
        char title[64] = "";
        GetWindowText(dialog, title, sizeof title);
        EXPECT_STREQ(title, "環境設定");
        HWND edit = GetDlgItem(dialog, 1008);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(GetDlgCtrlID(edit), 1008);
        EXPECT_EQ(GetParent(edit), dialog);
        EXPECT_EQ(GetDlgItem(dialog, 4242), nullptr);
        char label[64] = "";
        EXPECT_EQ(GetDlgItemText(dialog, 2, label, sizeof label), strlen("ｷｬﾝｾﾙ"));
        EXPECT_STREQ(label, "ｷｬﾝｾﾙ");
        // Tab order: OK, Cancel, the field (the label is no tab stop), then OK again.
        HWND ok = GetDlgItem(dialog, IDOK);
        EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), ok);
        EXPECT_EQ(GetNextDlgTabItem(dialog, ok, FALSE), GetDlgItem(dialog, IDCANCEL));
        EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, IDCANCEL), FALSE), edit);
        EXPECT_EQ(GetNextDlgTabItem(dialog, edit, FALSE), ok);
        EXPECT_EQ(GetNextDlgTabItem(dialog, ok, TRUE), edit);
        EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
        RECT units{0, 0, 4, 8};
        ASSERT_TRUE(MapDialogRect(dialog, &units));
        EXPECT_GT(units.right, 3);   // one average character
        EXPECT_GE(units.bottom, 12);  // one line of the 9-point font
    };
    INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                             TestProc, 1234);
    EXPECT_EQ(result, 42);
}

TEST(DialogApi, EditTextAndSelectionAsWindowsReportsThem) {
    onInit = [](HWND dialog) {
        HWND edit = GetDlgItem(dialog, 1008);
        ASSERT_TRUE(SetDlgItemText(dialog, 1008, "ab人c"));
        EXPECT_EQ(GetWindowTextLength(edit), 6);
        char small[4] = "";
        // A short buffer never ends in part of a character.
        EXPECT_EQ(GetWindowText(edit, small, sizeof small), 2);
        EXPECT_STREQ(small, "ab");
        SendMessage(edit, EM_SETSEL, 0, -1);
        DWORD start = 99, end = 99;
        SendMessage(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, 6u);
        SendMessage(edit, EM_SETSEL, 1, 3);  // 3 lies inside 人: back to its start
        EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(1, 2));
        SendMessage(edit, WM_CHAR, 'X', 0);  // typing replaces the selection
        char text[16] = "";
        GetDlgItemText(dialog, 1008, text, sizeof text);
        EXPECT_STREQ(text, "aX人c");
    };
    INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCE(145), nullptr, TestProc, 1234);
    EXPECT_EQ(result, 42);
}

TEST(DialogApi, MissingAndDamagedTemplatesFailCleanly) {
    onInit = nullptr;
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCE(146), nullptr, TestProc, 1234), -1);
    std::vector<BYTE> bytes = ConfigTemplate();
    ASSERT_GE(bytes.size(), 10u);
    bytes[8] = 200;  // far more controls than the template holds; the rest reads as zeros
    bytes.resize(bytes.size() + 64 * 1024, 0);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, TestProc,
                                      1234),
              -1);
    EXPECT_FALSE(EndDialog(nullptr, 1));
}
