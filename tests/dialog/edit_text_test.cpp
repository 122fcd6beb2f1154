// The single-line edit's text model: typing, deleting and moving over UTF-8
// without ever splitting a character.
#include <gtest/gtest.h>

#include "platform/linux/testing.h"

using lumo::EditText;

TEST(EditText, TypingReplacesTheSelection) {
    EditText edit;
    edit.SetText("12");
    // SetText puts the caret at the start, which the later tests rely on.
    EXPECT_EQ(edit.Caret(), 0u);
    edit.SelectAll();
    EXPECT_TRUE(edit.Insert("7"));
    EXPECT_EQ(edit.Text(), "7");
    EXPECT_EQ(edit.Caret(), 1u);
    EXPECT_FALSE(edit.HasSelection());
    EXPECT_TRUE(edit.Insert("人数"));
    EXPECT_EQ(edit.Text(), "7人数");
    // Offsets count bytes, not characters: 1 for the 7 and 3 for each of the two others.
    EXPECT_EQ(edit.Caret(), 7u);
}

TEST(EditText, ControlCharactersAndBrokenUtf8AreNotTyped) {
    EditText edit;
    EXPECT_FALSE(edit.Insert("\r"));
    EXPECT_FALSE(edit.Insert("\x1b"));
    // Insert filters rather than refusing the whole text, and returns true because a, b and c
    // remain. Dropped are the tab, the newline, a character cut short (E4 BA), an overlong zero
    // (C0 80) and an encoded surrogate (ED A0 80).
    EXPECT_TRUE(edit.Insert("a\tb\xE4\xBA\nc\xC0\x80\xED\xA0\x80"));
    EXPECT_EQ(edit.Text(), "abc");
    EXPECT_EQ(lumo::EncodeTypedCharacter(0x4EBA), "人");
    EXPECT_EQ(lumo::EncodeTypedCharacter(0x1F600), "\xF0\x9F\x98\x80");
    // An empty result means there is nothing to type: a control character, a surrogate, or a value
    // above 0x10FFFF.
    EXPECT_EQ(lumo::EncodeTypedCharacter(8), "");
    EXPECT_EQ(lumo::EncodeTypedCharacter(0xD800), "");
    EXPECT_EQ(lumo::EncodeTypedCharacter(0x110000), "");
}

TEST(EditText, BackspaceAndDeleteRemoveWholeCharacters) {
    EditText edit;
    edit.SetText("a人b");
    edit.MoveEnd(false);
    EXPECT_TRUE(edit.Backspace());
    EXPECT_TRUE(edit.Backspace());
    EXPECT_EQ(edit.Text(), "a");
    // The caret is at the end, so nothing follows it to delete and the call reports false.
    EXPECT_FALSE(edit.Delete());
    edit.SetText("人b");
    EXPECT_TRUE(edit.Delete());
    EXPECT_EQ(edit.Text(), "b");
    EXPECT_FALSE(edit.Backspace());
    edit.SetText("abcd");
    edit.SetSelection(1, 3);
    // With a selection, Delete removes bytes 1 to 3 and leaves the caret where they began.
    EXPECT_TRUE(edit.Delete());
    EXPECT_EQ(edit.Text(), "ad");
    EXPECT_EQ(edit.Caret(), 1u);
}

TEST(EditText, MovesExtendWithShiftAndCollapseWithout) {
    EditText edit;
    edit.SetText("ｷｬﾝ");  // three 3-byte characters
    edit.MoveRight(false);
    EXPECT_EQ(edit.Caret(), 3u);
    edit.MoveEnd(true);
    EXPECT_EQ(edit.SelectionStart(), 3u);
    EXPECT_EQ(edit.SelectionEnd(), 9u);
    // The anchor stays at 3 while the caret steps back from 9 to 6.
    edit.MoveLeft(true);
    EXPECT_EQ(edit.SelectionEnd(), 6u);
    edit.MoveLeft(false);  // collapses to the left side
    EXPECT_EQ(edit.Caret(), 3u);
    EXPECT_FALSE(edit.HasSelection());
    // Now the caret lies before the anchor: SelectionStart is the caret at 0, and the anchor stays
    // at 3.
    edit.MoveHome(true);
    EXPECT_EQ(edit.SelectionStart(), 0u);
    edit.MoveRight(false);  // collapses to the right side
    EXPECT_EQ(edit.Caret(), 3u);
}

TEST(EditText, SelectionOffsetsAreClampedToCharacterBoundaries) {
    EditText edit;
    edit.SetText("a人");
    // 人 fills bytes 1 to 3, so 2 moves back to 1, and 100 is cut to the length, 4.
    edit.SetSelection(2, 100);  // the middle of 人, and beyond the end
    EXPECT_EQ(edit.Anchor(), 1u);
    EXPECT_EQ(edit.Caret(), 4u);
    // 3 is also inside 人 and becomes 1, which leaves only the a selected.
    edit.SetSelection(3, 0);  // anchor after the caret: a backward selection
    EXPECT_EQ(edit.SelectionStart(), 0u);
    EXPECT_EQ(edit.SelectionEnd(), 1u);
    EXPECT_EQ(edit.Caret(), 0u);
    edit.SetSelection(-1, 0);  // no selection, the caret stays
    EXPECT_FALSE(edit.HasSelection());
    EXPECT_EQ(edit.Caret(), 0u);
}
