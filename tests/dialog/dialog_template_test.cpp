// Reading the configuration dialog's template as the resource compiler
// wrote it, and refusing damaged templates without reading past their end.
#include <gtest/gtest.h>

#include "platform/linux/testing.h"
#include "platform/win32.h"

namespace {

// Copies the resource so that each test can cut or change its own bytes. The result is empty when
// the resource is not found or not locked, so callers check the size before they use it.
std::vector<BYTE> ConfigTemplateBytes() {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCE(145), RT_DIALOG);
    if (!found) return {};
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    DWORD size = SizeofResource(nullptr, found);
    return data ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>();
}

}  // namespace

TEST(DialogTemplate, ReadsTheConfigurationDialog) {
    std::vector<BYTE> bytes = ConfigTemplateBytes();
    ASSERT_FALSE(bytes.empty());
    lumo::DialogTemplate dialog;
    ASSERT_TRUE(lumo::ParseDialogTemplate(bytes.data(), bytes.size(), &dialog));
    EXPECT_EQ(dialog.style, 0x80C800C0u);
    EXPECT_EQ(dialog.exStyle, 0u);
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_EQ(dialog.cx, 187);
    EXPECT_EQ(dialog.cy, 47);
    EXPECT_EQ(dialog.title, "環境設定");
    EXPECT_EQ(dialog.pointSize, 9);
    EXPECT_EQ(dialog.faceName, "ＭＳ Ｐゴシック");
    EXPECT_TRUE(dialog.className.text.empty() && !dialog.className.isOrdinal);
    // An ASSERT, because the loop below indexes four items and would run past a shorter list.
    ASSERT_EQ(dialog.items.size(), 4u);

    struct Expected {
        WORD classOrdinal;
        const char* text;
        WORD id;
        DWORD style;
        short x, y, cx, cy;
    };
    // Rows stand in the order of the template's items, as the loop pairs the two by index.
    const Expected expected[] = {
        {0x80, "OK", 1, 0x50010001, 130, 7, 50, 14},
        {0x80, "ｷｬﾝｾﾙ", 2, 0x50010000, 130, 24, 50, 14},
        {0x82, "Lumoちゃんの人数", 0xFFFF, 0x50020000, 7, 17, 74, 8},
        {0x81, "", 1008, 0x50810080, 88, 16, 32, 14},
    };
    for (size_t i = 0; i < 4; ++i) {
        const lumo::DialogItemTemplate& item = dialog.items[i];
        EXPECT_TRUE(item.className.isOrdinal) << i;
        EXPECT_EQ(item.className.ordinal, expected[i].classOrdinal) << i;
        EXPECT_EQ(item.text.text, expected[i].text) << i;
        EXPECT_EQ(item.id, expected[i].id) << i;
        EXPECT_EQ(item.style, expected[i].style) << i;
        EXPECT_EQ(item.x, expected[i].x) << i;
        EXPECT_EQ(item.y, expected[i].y) << i;
        EXPECT_EQ(item.cx, expected[i].cx) << i;
        EXPECT_EQ(item.cy, expected[i].cy) << i;
    }
}

// Works in two steps: shorten the template while it still parses to find its real end, then
// require every shorter length to fail.
TEST(DialogTemplate, EveryTruncationIsRefused) {
    std::vector<BYTE> bytes = ConfigTemplateBytes();
    ASSERT_FALSE(bytes.empty());
    // The last item may end before trailing padding; find the shortest whole template.
    size_t whole = bytes.size();
    lumo::DialogTemplate dialog;
    while (whole > 0 && lumo::ParseDialogTemplate(bytes.data(), whole - 1, &dialog)) --whole;
    // Allows at most four spare bytes: 100 bytes may shrink to 96, not to 95. Without this limit a
    // parser that accepts everything would bring `whole` down to 0, and the loop below would check
    // nothing.
    EXPECT_GE(whole + 4, bytes.size());
    // Length 0 is included, where the vector's data() may be null.
    for (size_t length = 0; length < whole; ++length) {
        // A copy of exactly that length, so a read past it is caught by the sanitizer.
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + ptrdiff_t(length));
        EXPECT_FALSE(lumo::ParseDialogTemplate(cut.data(), cut.size(), &dialog)) << length;
    }
}

TEST(DialogTemplate, DamagedFieldsAreRefusedOrReadWithinBounds) {
    std::vector<BYTE> bytes = ConfigTemplateBytes();
    // The edits below write to offsets 8 and 9, so ten bytes must exist.
    ASSERT_GE(bytes.size(), 10u);
    lumo::DialogTemplate dialog;

    std::vector<BYTE> tooManyItems = bytes;
    // The count is a little-endian word: FF 00 reads as 255 items, while the template holds 4.
    tooManyItems[8] = 0xFF;  // item count 0x??FF: more items than the bytes hold
    tooManyItems[9] = 0x00;
    EXPECT_FALSE(lumo::ParseDialogTemplate(tooManyItems.data(), tooManyItems.size(), &dialog));

    // The plain layout keeps its style in these four bytes. Here they become the words 1 and
    // 0xFFFF, and the template must be refused although the rest is unchanged.
    std::vector<BYTE> extended = bytes;
    extended[0] = 0x01;  // the signature of the extended layout
    extended[1] = 0x00;
    extended[2] = 0xFF;
    extended[3] = 0xFF;
    EXPECT_FALSE(lumo::ParseDialogTemplate(extended.data(), extended.size(), &dialog));

    // Every single-byte change either parses or is refused; none reads outside.
    for (size_t at = 0; at < bytes.size(); ++at) {
        // Each value goes into a fresh copy, so changes never add up. The verdict is ignored
        // because some changes, such as another coordinate, still leave a readable template.
        for (BYTE value : {BYTE(0x00), BYTE(0xFF), BYTE(0x7F)}) {
            std::vector<BYTE> mutated = bytes;
            mutated[at] = value;
            lumo::ParseDialogTemplate(mutated.data(), mutated.size(), &dialog);
        }
    }
    // The length is not zero, so the null pointer itself has to cause the refusal.
    EXPECT_FALSE(lumo::ParseDialogTemplate(nullptr, 100, &dialog));
}

TEST(Utf16ToUtf8, EncodesEveryPlaneAndReplacesLoneSurrogates) {
    // The pair D83D DE00 is one character, U+1F600, and gives four bytes. D800 has no partner: it
    // becomes U+FFFD (EF BF BD) and must not swallow the z after it. DC00 at the very end checks
    // that a lone low half is replaced too. The array has no terminator, hence the explicit
    // length.
    const char16_t text[] = {u'A', 0x00E9, 0x74B0, 0xD83D, 0xDE00, 0xD800, u'z', 0xDC00};
    EXPECT_EQ(lumo::Utf16ToUtf8(text, 8), "A\xC3\xA9\xE7\x92\xB0\xF0\x9F\x98\x80\xEF\xBF\xBDz\xEF\xBF\xBD");
}
