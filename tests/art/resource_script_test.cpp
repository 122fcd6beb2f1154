// res/lumo.rc compiled with the mingw-w64 resource compiler: every resource
// is there in Japanese, and dialog 145 has exactly its controls and styles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "res_reader.h"

namespace arttest {
namespace {

// These are the predefined Windows resource type numbers. A single icon or cursor image (3 and 1)
// and the group that lists its images (14 and 12) are separate types, so one icon in the script
// gives two entries.
constexpr uint16_t kCursor = 1, kBitmap = 2, kIcon = 3, kDialog = 5, kGroupCursor = 12, kGroupIcon = 14;
// A language id holds the primary language in its low ten bits and the sublanguage above them: 1
// << 10 | 0x11 is 0x0411.
constexpr uint16_t kJapanese = 0x0411;

// Binary mode and istreambuf_iterator keep each byte as it is; a formatted istream_iterator would
// drop bytes that look like white space.
std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ResourceScript : public ::testing::Test {
protected:
    // This compiles the script afresh for each case. A skip or a fatal failure in here also keeps
    // the test body from running, so the bodies can rely on filled entries.
    void SetUp() override {
        if (std::system("command -v x86_64-w64-mingw32-windres >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "x86_64-w64-mingw32-windres is not installed";
        // One file per case: CTest runs the cases in parallel.
        const std::string out = std::string(LUMO_TEST_TMP) + "/lumo_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".res";
        // The cd lets lumo.rc be given by its bare name. It happens in the shell that std::system
        // starts, so the test's own working directory doesn't change.
        std::string command = "cd '" + std::string(LUMO_RES_DIR) +
                              "' && x86_64-w64-mingw32-windres -i lumo.rc -O res -o '" + out + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        ASSERT_TRUE(ParseRes(Read(out), &entries));
    }

    // This returns the first match, whatever its language, as a pointer into entries that holds
    // only while the vector is unchanged. Entries named by a string have id 0 and can't match the
    // nonzero ids asked for here.
    const ResEntry* Find(uint16_t type, uint16_t id) const {
        for (const ResEntry& e : entries)
            if (e.typeId == type && e.nameId == id) return &e;
        return nullptr;
    }

    std::vector<ResEntry> entries;
};

TEST_F(ResourceScript, HoldsEveryPictureIconAndCursorInJapanese) {
    for (int id = 106; id <= 144; ++id) {
        const ResEntry* e = Find(kBitmap, static_cast<uint16_t>(id));
        ASSERT_NE(e, nullptr) << "bitmap " << id;
        EXPECT_EQ(e->language, kJapanese) << "bitmap " << id;
        // The resource is the file less its 14-byte file header.
        size_t expected = id == 144 ? 11212 : 38732;
        EXPECT_EQ(e->data.size(), expected) << "bitmap " << id;
    }
    // The icon and cursor are looked up through their groups, which carry the id written in the
    // script; the resource compiler numbers the single images itself.
    for (auto [type, id] : {std::pair{kGroupIcon, 101}, std::pair{kGroupCursor, 102}, std::pair{kDialog, 145}}) {
        const ResEntry* e = Find(type, static_cast<uint16_t>(id));
        ASSERT_NE(e, nullptr) << "resource " << id;
        EXPECT_EQ(e->language, kJapanese) << "resource " << id;
    }
    // This pass over all entries also checks the language of those that no lookup above asked for,
    // such as the single icon and cursor images.
    int icons = 0, cursors = 0;
    for (const ResEntry& e : entries) {
        EXPECT_EQ(e.language, kJapanese);
        icons += e.typeId == kIcon;
        cursors += e.typeId == kCursor;
    }
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(cursors, 1);
}

TEST_F(ResourceScript, ConfigurationDialogHasItsTemplate) {
    const ResEntry* e = Find(kDialog, 145);
    ASSERT_NE(e, nullptr);
    Dialog d;
    ASSERT_TRUE(ParseDialog(e->data, &d));
    // The style is WS_POPUP (0x80000000), WS_CAPTION (0x00C00000), WS_SYSMENU (0x00080000),
    // DS_MODALFRAME (0x80) and DS_SETFONT (0x40). The last one says that the template carries the
    // point size and font name checked below.
    EXPECT_EQ(d.style, 0x80C800C0u);
    EXPECT_EQ(d.exStyle, 0u);
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 0);
    EXPECT_EQ(d.cx, 187);
    EXPECT_EQ(d.cy, 47);
    EXPECT_TRUE(d.menuNone);
    EXPECT_TRUE(d.classDefault);
    EXPECT_EQ(d.title, u"環境設定");
    EXPECT_EQ(d.pointSize, 9);
    EXPECT_EQ(d.fontName, u"ＭＳ Ｐゴシック");

    struct Expected {
        uint16_t classAtom;
        std::u16string text;
        uint16_t id;
        uint32_t style;
        int16_t x, y, cx, cy;
    };
    // The order matters, as the items are compared by position. All four styles share WS_CHILD and
    // WS_VISIBLE (0x50000000), and the OK button adds WS_TABSTOP (0x00010000) and BS_DEFPUSHBUTTON
    // (1). The label's id 0xFFFF is -1 in 16 bits.
    const Expected expected[] = {
        {0x80, u"OK", 1, 0x50010001, 130, 7, 50, 14},
        {0x80, u"ｷｬﾝｾﾙ", 2, 0x50010000, 130, 24, 50, 14},
        {0x82, u"Lumoちゃんの人数", 0xFFFF, 0x50020000, 7, 17, 74, 8},
        {0x81, u"", 1008, 0x50810080, 88, 16, 32, 14},
    };
    // This must be fatal: the loop below indexes four items, and a shorter list would be read past
    // its end.
    ASSERT_EQ(d.items.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const DialogItem& got = d.items[i];
        const Expected& want = expected[i];
        EXPECT_EQ(got.classAtom, want.classAtom) << "control " << i;
        EXPECT_TRUE(got.text == want.text) << "control " << i;
        EXPECT_EQ(got.id, want.id) << "control " << i;
        EXPECT_EQ(got.style, want.style) << "control " << i << " style " << std::hex << got.style;
        EXPECT_EQ(got.exStyle, 0u) << "control " << i;
        EXPECT_EQ(got.x, want.x) << "control " << i;
        EXPECT_EQ(got.y, want.y) << "control " << i;
        EXPECT_EQ(got.cx, want.cx) << "control " << i;
        EXPECT_EQ(got.cy, want.cy) << "control " << i;
    }
}

}  // namespace
}  // namespace arttest
