// The configuration dialog as a user meets it: a separate process under a
// private Xvfb, keys sent through XTest, the store read afterwards.
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// GoogleTest before Xlib, whose macros (None, Bool) would clash with it.
#include "../settings/temp_config_home.h"
#include "app/settings.h"
#include "support/child_process.h"
#include "support/layer_environment.h"
#include "support/x11_client.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using lumo_test::ChildProcess;
using lumo_test::X11Client;

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
const char kSection[] = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n";

::testing::Environment* const xvfb =
    lumo_test::AddXvfbWithFreshLayerPerCase(kScreenWidth, kScreenHeight, 24);

}  // namespace

class ConfigDialogTest : public TempConfigHome {
protected:
    void SetUp() override {
        TempConfigHome::SetUp();
        ASSERT_NE(lumo_test::XvfbEnvironment::Server(), nullptr);
        client_ = std::make_unique<X11Client>();
    }

    void TearDown() override {
        child_.reset();
        client_.reset();
        TempConfigHome::TearDown();
    }

    // Starts a program with the dialog and waits until the dialog is up with
    // the keyboard focus: "report" is the test program, which prints what
    // happens; "config" is the saver's own configuration mode.
    void Open(const std::string& mode) {
        std::vector<std::string> environment{lumo_test::LeakSuppressionsOption()};
        if (mode == "config") {
            programName_ = "lumo-saver";
            child_ = std::make_unique<ChildProcess>(lumo_test::BuiltProgram("lumo-saver"),
                                                    std::vector<std::string>{"/c"}, environment);
        } else {
            programName_ = "lumo_dialog_test_program";
            child_ = std::make_unique<ChildProcess>(lumo_test::BuiltProgram("tests/dialog/" + programName_),
                                                    std::vector<std::string>{"report"}, environment);
        }
        ASSERT_TRUE(child_->Started());
        dialog_ = client_->FindWindow("LumoDialog", "", 10000);
        ASSERT_NE(dialog_, 0u) << child_->Output();
        ASSERT_TRUE(WaitForFocus(dialog_));
    }

    bool WaitForFocus(Window window, int timeoutMs = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(client_->display(), &focus, &revert);
            if (focus == window) return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void Key(KeySym key, const std::vector<KeySym>& held = {}) { client_->PressKey(key, held); }

    void Type(const std::string& text) {
        bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; });
        if (!ascii) {
            // Characters the keyboard map lacks: xdotool maps each to a spare key first.
            // xdotool reads its argument in the locale's encoding, which may not be UTF-8.
            ChildProcess xdotool("/usr/bin/xdotool", {"type", "--delay", "30", text}, {"LC_ALL=C.UTF-8"});
            int exitCode = -1;
            ASSERT_TRUE(xdotool.Wait(10000, &exitCode));
            ASSERT_EQ(exitCode, 0);
            return;
        }
        for (char c : text) {
            if (c == ' ') {
                Key(XK_space);
            } else if (c == '-') {
                Key(XK_minus);
            } else {
                char name[2] = {c, 0};
                Key(XStringToKeysym(name));
            }
        }
    }

    // Focus on OK at first; two tabs reach the edit field, all its text selected.
    void ReplaceField(const std::string& text) {
        Key(XK_Tab);
        Key(XK_Tab);
        if (text.empty()) {
            Key(XK_BackSpace);
        } else {
            Type(text);
        }
    }

    // Waits for the warning box, checks its caption, and closes it with Enter.
    void ExpectPromptAndDismiss() {
        Window box = client_->FindWindow("LumoMessageBox", "", 5000);
        ASSERT_NE(box, 0u) << child_->Output();
        XTextProperty title{};
        ASSERT_TRUE(XGetWMName(client_->display(), box, &title));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(title.value), title.nitems), programName_);
        XFree(title.value);
        ASSERT_TRUE(WaitForFocus(box));
        Key(XK_Return);
        ASSERT_TRUE(WaitForFocus(dialog_)) << "the dialog should get the keyboard back";
    }

    void Close() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = dialog_;
        event.xclient.message_type = XInternAtom(client_->display(), "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(client_->display(), "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(client_->display(), dialog_, False, NoEventMask, &event);
        client_->Sync();
    }

    void ExpectExit() {
        int exitCode = -1;
        ASSERT_TRUE(child_->Wait(10000, &exitCode)) << child_->Output();
        EXPECT_EQ(exitCode, 0);
    }

    std::unique_ptr<X11Client> client_;
    std::unique_ptr<ChildProcess> child_;
    std::string programName_;
    Window dialog_ = 0;
};

// The stored count's line, whatever else the program stores at exit.
std::string CountLine(const std::string& store) {
    size_t start = store.find("\"LumoCount\"");
    return start == std::string::npos ? "" : store.substr(start, store.find('\n', start) - start);
}

TEST_F(ConfigDialogTest, WithNothingStoredTheFieldShowsOneAndEnterStoresIt) {
    Open("report");
    ASSERT_TRUE(child_->WaitForOutput("field: 1\n", 5000)) << child_->Output();
    Key(XK_Return);
    ExpectExit();
    EXPECT_NE(child_->Output().find("result: ok"), std::string::npos);
    EXPECT_EQ(SettingsGetWord("LumoCount", 0), 1);
}

TEST_F(ConfigDialogTest, ACountStoredFromOutsideIsShownAndMustBeCorrected) {
    const std::string stored = std::string(kSection) + "\"LumoCount\"=dword:00000032\n";
    WriteStore(stored);
    Open("report");
    ASSERT_TRUE(child_->WaitForOutput("field: 50\n", 5000)) << child_->Output();
    Key(XK_Return);
    ASSERT_TRUE(child_->WaitForOutput("failure: range", 5000)) << child_->Output();
    ExpectPromptAndDismiss();
    Key(XK_Escape);
    ExpectExit();
    EXPECT_EQ(CountLine(ReadStore()), CountLine(stored));
    EXPECT_NE(child_->Output().find("result: cancel"), std::string::npos);
}

struct InvalidEntry {
    const char* text;
    const char* failure;
};

class InvalidEntryTest : public ConfigDialogTest, public ::testing::WithParamInterface<InvalidEntry> {};

// The prompt, then the focus back in the field with all of it selected:
// what is typed next replaces the whole entry.
TEST_P(InvalidEntryTest, PromptsAndKeepsTheDialogOpen) {
    Open("report");
    ReplaceField(GetParam().text);
    Key(XK_Return);
    ASSERT_TRUE(child_->WaitForOutput(std::string("failure: ") + GetParam().failure, 5000)) << child_->Output();
    ExpectPromptAndDismiss();
    EXPECT_EQ(SettingsGetWord("LumoCount", 0), 0) << "nothing is stored";
    Type("4");
    Key(XK_Return);
    ExpectExit();
    EXPECT_EQ(SettingsGetWord("LumoCount", 0), 4) << child_->Output();
}

INSTANTIATE_TEST_SUITE_P(Entries, InvalidEntryTest,
                         ::testing::Values(InvalidEntry{"0", "range"}, InvalidEntry{"10", "range"},
                                           InvalidEntry{"4294967295", "range"}, InvalidEntry{"-3", "parse"},
                                           InvalidEntry{"abc", "parse"}, InvalidEntry{"4x", "parse"},
                                           InvalidEntry{"", "parse"}, InvalidEntry{"99999999999", "parse"},
                                           InvalidEntry{"７", "parse"}),  // a full-width digit, typed in UTF-8
                         [](const ::testing::TestParamInfo<InvalidEntry>& info) {
                             return "entry" + std::to_string(info.index);
                         });

TEST_F(ConfigDialogTest, SpacesAroundTheNumberAreAccepted) {
    Open("config");
    ReplaceField(" 7 ");
    Key(XK_Return);
    ExpectExit();
    EXPECT_EQ(SettingsGetWord("LumoCount", 0), 7);
}

enum class CancelBy { kCancelButton, kSpaceOnCancel, kEscape, kCloseButton };

std::string CancelName(const ::testing::TestParamInfo<CancelBy>& info) {
    const char* names[] = {"CancelButton", "SpaceOnCancel", "Escape", "CloseButton"};
    return names[int(info.param)];
}

class CancelTest : public ConfigDialogTest, public ::testing::WithParamInterface<CancelBy> {};

TEST_P(CancelTest, StoresNothingEvenAfterAnInvalidEntry) {
    const std::string stored = std::string(kSection) + "\"LumoCount\"=dword:00000003\n";
    WriteStore(stored);
    Open("config");
    ReplaceField("abc");
    Key(XK_Return);
    ExpectPromptAndDismiss();
    Type("5");  // replaces the selected entry: valid, and still not to be stored
    switch (GetParam()) {
        case CancelBy::kCancelButton:
            Key(XK_Tab, {XK_Shift_L});  // from the field back to Cancel
            Key(XK_Return);
            break;
        case CancelBy::kSpaceOnCancel:
            Key(XK_Tab, {XK_Shift_L});
            Key(XK_space);
            break;
        case CancelBy::kEscape:
            Key(XK_Escape);
            break;
        case CancelBy::kCloseButton:
            Close();
            break;
    }
    ExpectExit();
    EXPECT_EQ(CountLine(ReadStore()), CountLine(stored));
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelTest,
                         ::testing::Values(CancelBy::kCancelButton, CancelBy::kSpaceOnCancel, CancelBy::kEscape,
                                           CancelBy::kCloseButton),
                         CancelName);

TEST_F(ConfigDialogTest, TabMovesThroughOkCancelAndTheFieldInTurn) {
    Open("config");
    Key(XK_Tab);  // Cancel
    Key(XK_Tab);  // the field
    Key(XK_Tab);  // OK again
    Key(XK_Tab, {XK_Shift_L});  // back to the field, its text selected
    Type("6");
    Key(XK_Return);  // the field is no push button: Enter means OK
    ExpectExit();
    EXPECT_EQ(SettingsGetWord("LumoCount", 0), 6);
}

TEST_F(ConfigDialogTest, WindowIsACentredFixedDialogWithItsTitle) {
    Open("config");
    Display* display = client_->display();
    lumo_test::WindowGeometry geometry = client_->Geometry(dialog_);
    EXPECT_TRUE(geometry.viewable);
    EXPECT_FALSE(geometry.overrideRedirect);
    EXPECT_NEAR(geometry.x, (kScreenWidth - geometry.width) / 2, 1);
    EXPECT_NEAR(geometry.y, (kScreenHeight - geometry.height) / 2, 1);
    // 187 by 47 dialog units of a 12-pixel font: several times wider than tall.
    EXPECT_GT(geometry.width, 250);
    EXPECT_LT(geometry.width, 450);
    EXPECT_GT(geometry.height, 60);
    EXPECT_LT(geometry.height, 120);

    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* value = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, dialog_, XInternAtom(display, "_NET_WM_NAME", False), 0, 64, False, utf8,
                                 &type, &format, &count, &remaining, &value),
              Success);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(value), count), "環境設定");
    XFree(value);

    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, dialog_, &hints, &supplied));
    EXPECT_EQ(hints.min_width, hints.max_width);
    EXPECT_EQ(hints.min_height, hints.max_height);
    EXPECT_EQ(hints.min_width, geometry.width);

    ASSERT_EQ(XGetWindowProperty(display, dialog_, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), 0, 4, False,
                                 XA_ATOM, &type, &format, &count, &remaining, &value),
              Success);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(reinterpret_cast<Atom*>(value)[0], XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False));
    XFree(value);
    Key(XK_Escape);
    ExpectExit();
}

// The frame functions and decorations a window asks of the window manager
// (_MOTIF_WM_HINTS); empty when it sets none.
std::vector<long> MotifHints(Display* display, Window window) {
    Atom hintsAtom = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* value = nullptr;
    std::vector<long> hints;
    if (XGetWindowProperty(display, window, hintsAtom, 0, 5, False, hintsAtom, &type, &format, &count, &remaining,
                           &value) == Success &&
        value && format == 32)
        hints.assign(reinterpret_cast<long*>(value), reinterpret_cast<long*>(value) + count);
    if (value) XFree(value);
    return hints;
}

// A fixed, modal frame: a window manager is asked for the caption and the
// close box only, for the dialog and for the prompt it owns.
void ExpectCaptionAndCloseBoxOnly(Display* display, Window window) {
    enum { kFunctions = 1, kDecorations = 2 };
    enum { kFuncAll = 1, kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32 };
    enum { kDecorAll = 1, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64 };
    std::vector<long> hints = MotifHints(display, window);
    ASSERT_GE(hints.size(), 3u);
    ASSERT_EQ(hints[0] & (kFunctions | kDecorations), kFunctions | kDecorations);
    EXPECT_EQ(hints[1] & (kFuncMove | kFuncClose), kFuncMove | kFuncClose);
    EXPECT_EQ(hints[1] & (kFuncAll | kFuncResize | kFuncMinimize | kFuncMaximize), 0);
    EXPECT_EQ(hints[2] & (kDecorTitle | kDecorMenu), kDecorTitle | kDecorMenu);
    EXPECT_EQ(hints[2] & (kDecorAll | kDecorResize | kDecorMinimize | kDecorMaximize), 0);
}

TEST_F(ConfigDialogTest, FrameOffersOnlyTheCaptionAndTheCloseBox) {
    Open("config");
    Display* display = client_->display();
    ExpectCaptionAndCloseBoxOnly(display, dialog_);
    Window owner = 0;
    EXPECT_FALSE(XGetTransientForHint(display, dialog_, &owner)) << "the dialog has no owner";

    ReplaceField("x");
    Key(XK_Return);
    Window box = client_->FindWindow("LumoMessageBox", "", 5000);
    ASSERT_NE(box, 0u) << child_->Output();
    ExpectCaptionAndCloseBoxOnly(display, box);
    ASSERT_TRUE(WaitForFocus(box));
    Key(XK_Return);
    ASSERT_TRUE(WaitForFocus(dialog_));
    Key(XK_Escape);
    ExpectExit();
}

// The heavier frame of the default button follows the focus between the
// push buttons; OK has it when the focus is in the field.
TEST_F(ConfigDialogTest, DefaultFrameFollowsTheFocusedPushButton) {
    Open("config");
    // The controls in template order: OK, Cancel, the label, the field.
    std::vector<Window> controls = client_->Children(dialog_);
    ASSERT_EQ(controls.size(), 4u);
    Window ok = controls[0], cancel = controls[1];
    // The pixel just inside the outer line: the frame's second line, or the face.
    const uint32_t frame = 0x0078D7, face = 0xE1E1E1;
    auto showsPixel = [&](Window button, uint32_t expected) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (client_->ReadPixel(button, 1, 1) == expected) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    EXPECT_TRUE(showsPixel(ok, frame));
    EXPECT_TRUE(showsPixel(cancel, face));
    Key(XK_Tab);
    EXPECT_TRUE(showsPixel(cancel, frame));
    EXPECT_TRUE(showsPixel(ok, face));
    Key(XK_Tab);  // into the field: the default button is OK again
    EXPECT_TRUE(showsPixel(ok, frame));
    EXPECT_TRUE(showsPixel(cancel, face));
    Key(XK_Escape);
    ExpectExit();
}

TEST_F(ConfigDialogTest, APressThatLeavesTheButtonBeforeReleaseDoesNotClick) {
    const std::string stored = std::string(kSection) + "\"LumoCount\"=dword:00000003\n";
    WriteStore(stored);
    Open("report");
    std::vector<Window> controls = client_->Children(dialog_);
    ASSERT_EQ(controls.size(), 4u);
    lumo_test::WindowGeometry ok = client_->Geometry(controls[0]);
    lumo_test::WindowGeometry cancel = client_->Geometry(controls[1]);
    client_->MovePointer(ok.x + ok.width / 2, ok.y + ok.height / 2);
    XTestFakeButtonEvent(client_->display(), 1, True, CurrentTime);
    client_->MovePointer(ok.x + ok.width / 2, ok.y - 40);  // away, then let go
    XTestFakeButtonEvent(client_->display(), 1, False, CurrentTime);
    client_->Sync();
    client_->MovePointer(cancel.x + cancel.width / 2, cancel.y + cancel.height / 2);
    client_->Click(1);
    ExpectExit();
    EXPECT_NE(child_->Output().find("result: cancel"), std::string::npos) << child_->Output();
    EXPECT_EQ(CountLine(ReadStore()), CountLine(stored));
}

// A click in the field puts the caret there without selecting anything,
// unlike a Tab into it.
TEST_F(ConfigDialogTest, AClickInTheFieldPlacesTheCaret) {
    Open("report");
    std::vector<Window> controls = client_->Children(dialog_);
    ASSERT_EQ(controls.size(), 4u);
    lumo_test::WindowGeometry field = client_->Geometry(controls[3]);
    client_->MovePointer(field.x + field.width - 3, field.y + field.height / 2);
    client_->Click(1);
    Type("2");  // after the 1 that is shown: 12
    Key(XK_Return);
    ASSERT_TRUE(child_->WaitForOutput("failure: range", 5000)) << child_->Output();
    ExpectPromptAndDismiss();
    Key(XK_Escape);
    ExpectExit();
}
