// FindResource, LoadResource and LockResource over the program's resources:
// languages, names and numbers, missing and foreign handles, dialog texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/linux/testing.h"
#include "platform/win32.h"
#include "resources/resource_test_support.h"

namespace {

// A number carried in a string pointer type. It must never be read as text.
const LPCSTR kRcData = MAKEINTRESOURCE(10);

// Builds each unit from two bytes, low byte first, so the text may start at any address. There is
// no length limit: the data must contain a zero unit, which ends the text and is not returned.
std::u16string ReadUtf16(const BYTE* at) {
    std::u16string text;
    for (;; at += 2) {
        char16_t unit = char16_t(at[0] | (at[1] << 8));
        if (unit == 0) return text;
        text.push_back(unit);
    }
}

}  // namespace

TEST(ResourceApi, FindsLoadsAndLocksABitmapInThePreferredLanguage) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCE(106), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = LoadResource(nullptr, found);
    ASSERT_NE(loaded, nullptr);
    const auto* data = static_cast<const BYTE*>(LockResource(loaded));
    ASSERT_NE(data, nullptr);

    std::vector<uint8_t> japanese = BitmapResourceBytes(std::string(LUMO_FIXTURE_DIR) + "/japanese8.bmp");
    ASSERT_EQ(SizeofResource(nullptr, found), japanese.size());
    // Number 106 exists in two languages with the same size of 1088 bytes, so the size check
    // cannot tell them apart; only this comparison shows that the Japanese one was chosen.
    EXPECT_EQ(memcmp(data, japanese.data(), japanese.size()), 0);
    // The data is read in place, so it stays where it is for the whole run.
    EXPECT_EQ(LockResource(LoadResource(nullptr, FindResourceA(nullptr, MAKEINTRESOURCE(106), RT_BITMAP))), data);
    // FALSE is the expected answer here and nothing is released: the same handle still locks to
    // the same address afterwards.
    EXPECT_FALSE(FreeResource(loaded));
    EXPECT_EQ(LockResource(loaded), data);
}

// The program's own handle must work just like the null used in the other tests, both for finding
// a resource and for asking its size.
TEST(ResourceApi, AcceptsTheProgramsModuleHandle) {
    HMODULE self = GetModuleHandleA(nullptr);
    ASSERT_NE(self, nullptr);
    HRSRC found = FindResourceA(self, MAKEINTRESOURCE(107), RT_BITMAP);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(self, found), 56u);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
}

TEST(ResourceApi, NamesAndNumberStringsFindTheirEntries) {
    // The entry is stored as LUMONAME, so finding it by this spelling shows that case does not
    // matter.
    HRSRC named = FindResourceA(nullptr, "lumoName", kRcData);
    ASSERT_NE(named, nullptr);
    const auto* words = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, named)));
    ASSERT_EQ(SizeofResource(nullptr, named), 6u);
    // The data is three 16-bit values, so the low bytes are at indexes 0, 2 and 4.
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[2], 2);
    EXPECT_EQ(words[4], 3);
    // A name that starts with # stands for a decimal number, so "#145" must give the same handle
    // as the number 145. A stray letter makes the lookup fail instead of stopping at 14, and one
    // extra letter on a text name is no match either.
    EXPECT_EQ(FindResourceA(nullptr, "#145", RT_DIALOG), FindResourceA(nullptr, MAKEINTRESOURCE(145), RT_DIALOG));
    EXPECT_EQ(FindResourceA(nullptr, "#14x", RT_DIALOG), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "LUMONAMES", kRcData), nullptr);
}

TEST(ResourceApi, MissingResourcesGiveNullAndTheReason) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
        // The error depends on how far the search got. Number 145 exists only as a dialog, so
        // asking for it as a bitmap reports a missing name, while a type with no entries at all
        // reports a missing type.
        DWORD error;
    };
    const Case cases[] = {
        {MAKEINTRESOURCE(109), RT_BITMAP, DWORD(ERROR_RESOURCE_NAME_NOT_FOUND)},
        {MAKEINTRESOURCE(145), RT_BITMAP, DWORD(ERROR_RESOURCE_NAME_NOT_FOUND)},
        {MAKEINTRESOURCE(106), RT_GROUP_CURSOR, DWORD(ERROR_RESOURCE_TYPE_NOT_FOUND)},
        {"LUMONAME", RT_BITMAP, DWORD(ERROR_RESOURCE_NAME_NOT_FOUND)},
    };
    for (const Case& c : cases) {
        // Clears the error left by the previous case, which could otherwise make this one pass.
        SetLastError(0);
        EXPECT_EQ(FindResourceA(nullptr, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_EQ(FindResourceA(reinterpret_cast<HMODULE>(uintptr_t{0x10000000}), MAKEINTRESOURCE(106), RT_BITMAP),
              nullptr);
}

TEST(ResourceApi, ForeignHandlesAreRefused) {
    // This block is live and valid as global memory, so LockResource has to tell the two kinds of
    // handle apart and not just test for null.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_EQ(LockResource(block), nullptr);
    GlobalFree(block);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    // A resource handle one past the last entry.
    auto beyond = reinterpret_cast<HRSRC>((uintptr_t{1000} << 8) | 0x80);
    EXPECT_EQ(LoadResource(nullptr, beyond), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, beyond), 0u);
}

TEST(ResourceApi, DialogTextsArriveAsUtf16) {
    // The type comes first here and the name second, the reverse of FindResourceA.
    lumo::ResourceBytes dialog = lumo::FindResourceBytes(RT_DIALOG, MAKEINTRESOURCE(145));
    ASSERT_NE(dialog.data, nullptr);
    ASSERT_GT(dialog.size, 24u);
    // DLGTEMPLATE: style, extended style, item count, x, y, cx, cy; then no
    // menu, the standard class and the title.
    DWORD style = DWORD(dialog.data[0] | (dialog.data[1] << 8) | (dialog.data[2] << 16)) | (DWORD(dialog.data[3]) << 24);
    EXPECT_EQ(style, 0x80C800C0u);
    // The fixed part of the template takes 18 bytes, and the empty menu and standard class take 2
    // bytes each, so the title begins at 18 + 2 + 2 = 22.
    EXPECT_EQ(ReadUtf16(dialog.data + 22), u"環境設定");
    // The title's four characters and its terminator take 5 units, or 10 bytes, and the font's
    // point size takes 2 more, so the font name begins at 22 + 10 + 2 = 34.
    EXPECT_EQ(ReadUtf16(dialog.data + 22 + 2 * 5 + 2), u"ＭＳ Ｐゴシック");
}
