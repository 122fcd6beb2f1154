// CString::Format: printf's rules, whatever the length, bytes kept as given.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/afx.h"

// The length counts what each conversion yields. %05.1f pads 3.5 with zeros to five characters, so
// 003.5 ends a text of 18.
TEST(CStringFormat, FormatsLikePrintf) {
    CString text;
    text.Format("%d %s %u %c %05.1f", -42, "lumo", 7u, 'x', 3.5);
    EXPECT_STREQ(text, "-42 lumo 7 x 003.5");
    EXPECT_EQ(text.GetLength(), 18);
}

TEST(CStringFormat, ReplacesTheOldTextEvenWhenEmpty) {
    CString text("old contents");
    text.Format("%s", "");
    EXPECT_TRUE(text.IsEmpty());
}

// The two brackets around 5000 letters make 5002. Comparing the whole string also catches damage
// that leaves the length right.
TEST(CStringFormat, LongResultIsNotCut) {
    std::string longArgument(5000, 'a');
    CString text;
    text.Format("[%s]", longArgument.c_str());
    EXPECT_EQ(text.GetLength(), 5002);
    EXPECT_EQ(std::string(text), "[" + longArgument + "]");
}

// Two characters of three bytes each must come through unchanged.
TEST(CStringFormat, KeepsUtf8BytesAsTheyAre) {
    CString text;
    text.Format("%s!", "\xE3\x83\x91\xE3\x82\xB9");
    EXPECT_STREQ(text, "\xE3\x83\x91\xE3\x82\xB9!");
}
