// The REGEDIT4 document: what it reads from hand-written text, what it
// writes, and that it keeps every line it does not rewrite.
#include <gtest/gtest.h>

#include "platform/linux/testing.h"

using lumo::RegDocument;
using lumo::RegValue;

namespace {

// Feeds REGEDIT4 text to the line parser, the line formatter and RegDocument, and checks values,
// types and the exact text written back. Most document tests follow one path: parse, look up or
// set a value, serialise, and often parse again, since a rewrite must not change what the next
// reader finds. The inputs go from clean exports to hand edits, odd line endings, cut-off lists,
// noise and files of a megabyte. Expected texts are compared byte for byte, so spacing, order and
// line endings count.
const char kKey[] = "HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver";

// Data is the raw registry bytes, lowest first, so the number 3 as a REG_DWORD is {3, 0, 0, 0}.
RegValue Bytes(DWORD type, std::vector<BYTE> data) { return RegValue{type, std::move(data)}; }

}  // namespace

// For a line that must be refused, only line and parses are read; name, type and data are fillers.
struct ValueLineCase {
    const char* line;
    bool parses;
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
};

class ValueLineTest : public ::testing::TestWithParam<ValueLineCase> {};

TEST_P(ValueLineTest, ReadsTheValueOrRefusesTheLine) {
    const ValueLineCase& c = GetParam();
    std::string name;
    RegValue value;
    ASSERT_EQ(lumo::ParseValueLine(c.line, &name, &value), c.parses) << c.line;
    // The assertion above has already settled that the line was refused, and there is no value to
    // compare.
    if (!c.parses) return;
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(value.type, c.type);
    EXPECT_EQ(value.data, c.data);
}

// A dword takes one to eight hex digits in either case and is stored lowest byte first: 00050003
// becomes 3, 0, 5, 0. The number in hex(b) is the type, 11 for REG_QWORD, and its data may have
// any length, here two bytes. A quoted string gains a closing zero. Refused are a ninth digit, a
// comma with no byte after it, a byte above ff, an escape other than a quote or backslash, text
// after the closing quote, the deletion mark and a name without quotes.
INSTANTIATE_TEST_SUITE_P(
    Lines, ValueLineTest,
    ::testing::Values(
        ValueLineCase{"\"LumoCount\"=dword:00000003", true, "LumoCount", REG_DWORD, {3, 0, 0, 0}},
        ValueLineCase{"\"LumoCount\"=dword:00050003", true, "LumoCount", REG_DWORD, {3, 0, 5, 0}},
        ValueLineCase{"\"LumoCount\"=DWORD:A", true, "LumoCount", REG_DWORD, {10, 0, 0, 0}},
        ValueLineCase{"\"RandomSeed\"=hex:4e,04,00,00", true, "RandomSeed", REG_BINARY, {0x4e, 4, 0, 0}},
        ValueLineCase{"\"Empty\"=hex:", true, "Empty", REG_BINARY, {}},
        ValueLineCase{"\"Q\"=hex(b):01,02", true, "Q", REG_QWORD, {1, 2}},
        ValueLineCase{"\"LumoCount\"=\"5\"", true, "LumoCount", REG_SZ, {'5', 0}},
        ValueLineCase{"\"a\\\"b\"=\"c\\\\d\"", true, "a\"b", REG_SZ, {'c', '\\', 'd', 0}},
        ValueLineCase{"@=\"x\"", true, "", REG_SZ, {'x', 0}},
        ValueLineCase{"\"Spaced\" = dword:1", true, "Spaced", REG_DWORD, {1, 0, 0, 0}},
        ValueLineCase{"\"LumoCount\"=dword:000000003", false, "", 0, {}},
        ValueLineCase{"\"LumoCount\"=dword:", false, "", 0, {}},
        ValueLineCase{"\"LumoCount\"=dword:zz", false, "", 0, {}},
        ValueLineCase{"\"RandomSeed\"=hex:4e,04,", false, "", 0, {}},
        ValueLineCase{"\"RandomSeed\"=hex:4e,104", false, "", 0, {}},
        ValueLineCase{"\"Q\"=hex(xyz):01", false, "", 0, {}},
        ValueLineCase{"\"unterminated=dword:1", false, "", 0, {}},
        ValueLineCase{"\"s\"=\"bad \\n escape\"", false, "", 0, {}},
        ValueLineCase{"\"s\"=\"trailing\" junk", false, "", 0, {}},
        ValueLineCase{"\"deleted\"=-", false, "", 0, {}},
        ValueLineCase{"LumoCount=3", false, "", 0, {}}),
    [](const ::testing::TestParamInfo<ValueLineCase>& info) { return "line" + std::to_string(info.index); });

TEST(RegValueFormat, WritesEachTypeTheWayItIsRead) {
    // Some of these do not fit the plain forms. A quoted string reads back with a zero added and a
    // dword reads back as four bytes, so a string without its zero or a three-byte REG_DWORD would
    // change if written that way. A raw line break would split the line.
    const RegValue values[] = {
        Bytes(REG_DWORD, {3, 0, 0, 0}),
        Bytes(REG_BINARY, {0x4e, 4, 0, 0}),
        Bytes(REG_SZ, {'a', '"', '\\', 0}),
        Bytes(REG_SZ, {'n', 'o', 'z', 'e', 'r', 'o'}),
        Bytes(REG_SZ, {'t', 'w', 'o', '\n', 'l', 0}),
        Bytes(REG_DWORD, {1, 2, 3}),
        Bytes(REG_MULTI_SZ, {'a', 0, 'b', 0, 0}),
        Bytes(REG_BINARY, {}),
    };
    for (const RegValue& value : values) {
        std::string line = lumo::FormatValueLine("Name", value);
        // The line is read back inside a minimal document, so it must survive the splitting into
        // lines as well as the value parser.
        RegDocument document = RegDocument::Parse(std::string("REGEDIT4\n\n[K]\n") + line + "\n");
        std::optional<RegValue> read = document.FindValue("K", "Name");
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(read->type, value.type) << line;
        EXPECT_EQ(read->data, value.data) << line;
    }
    EXPECT_EQ(lumo::FormatValueLine("LumoCount", Bytes(REG_DWORD, {3, 0, 0, 0})), "\"LumoCount\"=dword:00000003");
    EXPECT_EQ(lumo::FormatValueLine("RandomSeed", Bytes(REG_BINARY, {0x4e, 4, 0, 0})),
              "\"RandomSeed\"=hex:4e,04,00,00");
    // The unnamed value of a key is written as @, without quotes.
    EXPECT_EQ(lumo::FormatValueLine("", Bytes(REG_SZ, {'x', 0})), "@=\"x\"");
}

TEST(RegValueFormat, LongHexListsWrapAndReadBack) {
    RegValue value{REG_BINARY, std::vector<BYTE>(100)};
    // The conversion to BYTE wraps, so the bytes vary over the list: index 37 gives 259, stored as
    // 3.
    for (size_t i = 0; i < value.data.size(); ++i) value.data[i] = BYTE(i * 7);
    std::string line = lumo::FormatValueLine("Long", value);
    // A backslash at the end of a line continues the list on the next, which is indented by two
    // spaces.
    EXPECT_NE(line.find("\\\n  "), std::string::npos);
    // The value after the list shows that the continuation stops where it should and does not
    // swallow the next line.
    RegDocument document = RegDocument::Parse("REGEDIT4\n\n[K]\n" + line + "\n\"After\"=dword:00000001\n");
    ASSERT_TRUE(document.FindValue("K", "Long"));
    EXPECT_EQ(document.FindValue("K", "Long")->data, value.data);
    EXPECT_TRUE(document.FindValue("K", "After"));
}

TEST(RegDocument, NewStoreLooksLikeARegeditExport) {
    // From empty text, the first SetValue has to supply the header and the section too; the second
    // adds its line below the first.
    RegDocument document = RegDocument::Parse("");
    ASSERT_TRUE(document.SetValue(kKey, "LumoCount", Bytes(REG_DWORD, {3, 0, 0, 0})));
    ASSERT_TRUE(document.SetValue(kKey, "RandomSeed", Bytes(REG_BINARY, {0x4e, 4, 0, 0})));
    EXPECT_EQ(document.Serialise(),
              "REGEDIT4\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n"
              "\"LumoCount\"=dword:00000003\n"
              "\"RandomSeed\"=hex:4e,04,00,00\n");
}

TEST(RegDocument, RewritingAValueKeepsEveryOtherLineInPlace) {
    // Holds what a careless rewrite would lose: a comment, another program's key, a line without
    // meaning, a list wrapped over two lines and a section that deletes a key.
    const std::string original =
        "REGEDIT4\n"
        "; kept by hand\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\n"
        "\"Keep\"=\"me\"\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n"
        "\"LumoCount\"=dword:00000003\n"
        "this line means nothing\n"
        "\"RandomSeed\"=hex:01,\\\n"
        "  02,03,04\n"
        "\n"
        "[-HKEY_CURRENT_USER\\Software\\Gone]\n";
    RegDocument document = RegDocument::Parse(original);
    ASSERT_TRUE(document.SetValue(kKey, "LumoCount", Bytes(REG_DWORD, {7, 0, 0, 0})));
    std::string expected = original;
    // 14 is the length of "dword:00000003", so just the number's text changes.
    expected.replace(expected.find("dword:00000003"), 14, "dword:00000007");
    EXPECT_EQ(document.Serialise(), expected);

    ASSERT_TRUE(document.SetValue(kKey, "New", Bytes(REG_DWORD, {1, 0, 0, 0})));
    // 11 is the length of the searched text with its line break. The new value goes after the
    // whole wrapped list and before the blank line that separates the sections.
    expected.insert(expected.find("  02,03,04\n") + 11, "\"New\"=dword:00000001\n");
    EXPECT_EQ(document.Serialise(), expected);
}

TEST(RegDocument, KeepsWindowsLineEndings) {
    RegDocument document = RegDocument::Parse("REGEDIT4\r\n\r\n[K]\r\n\"A\"=dword:00000001\r\n");
    ASSERT_TRUE(document.SetValue("K", "B", Bytes(REG_DWORD, {2, 0, 0, 0})));
    // The added line ends in CR LF like the lines around it.
    EXPECT_EQ(document.Serialise(), "REGEDIT4\r\n\r\n[K]\r\n\"A\"=dword:00000001\r\n\"B\"=dword:00000002\r\n");
}

TEST(RegDocument, StrayCarriageReturnsBeforeALineBreakChangeNoMeaningWhenWritten) {
    // "[Other]" with extra carriage returns is a header already when read, so
    // a value added to K stays in K after the file is written and read again.
    RegDocument document = RegDocument::Parse("REGEDIT4\n\n[K]\n\"A\"=dword:00000001\r\r\n[Other]\r\r\n");
    // The extra carriage return does not spoil the number in front of it.
    ASSERT_TRUE(document.FindValue("K", "A"));
    ASSERT_TRUE(document.SetValue("K", "B", Bytes(REG_DWORD, {2, 0, 0, 0})));
    RegDocument reread = RegDocument::Parse(document.Serialise());
    ASSERT_TRUE(reread.FindValue("K", "B"));
    EXPECT_FALSE(reread.FindValue("Other", "B"));
    // Writing what was read back gives the same text, so repeated saves do not alter the file
    // further.
    EXPECT_EQ(reread.Serialise(), document.Serialise());
}

TEST(RegDocument, AHexListCutShortByTheEndOfTheFileReadsTheSameOnceWritten) {
    // The text ends straight after the colon, after a whole byte, and after a comma on a
    // continuation line. Each ends in a backslash, so a value simply appended below would be taken
    // as more of the list.
    for (const char* cut : {"\"RandomSeed\"=hex:\\", "\"RandomSeed\"=hex:4e,04\\", "\"RandomSeed\"=hex:4e,\\\n  04,\\"}) {
        RegDocument document = RegDocument::Parse(std::string("REGEDIT4\n\n[K]\n") + cut);
        std::optional<RegValue> found = document.FindValue("K", "RandomSeed");
        // Whether such a list can be read is left open; what counts is that the answer and the
        // bytes are the same before and after the rewrite.
        const bool readBefore = found.has_value();
        const std::vector<BYTE> before = found ? found->data : std::vector<BYTE>{};
        ASSERT_TRUE(document.SetValue("K", "LumoCount", Bytes(REG_DWORD, {2, 0, 0, 0})));
        RegDocument reread = RegDocument::Parse(document.Serialise());
        std::optional<RegValue> after = reread.FindValue("K", "RandomSeed");
        ASSERT_EQ(after.has_value(), readBefore) << cut;
        if (after) {
            EXPECT_EQ(after->data, before) << cut;
        }
        EXPECT_TRUE(reread.FindValue("K", "LumoCount")) << cut;
    }
}

TEST(RegDocument, LaterEntriesWinAsAnImportWouldLeaveThem) {
    RegDocument document = RegDocument::Parse(
        "REGEDIT4\n\n[k]\n\"A\"=dword:00000001\n\n[K]\n\"a\"=dword:00000002\n\"A\"=dword:garbage\n");
    // [k] and [K] are one key and "a" and "A" one name, as case is ignored. The last entry that
    // parses wins, which is 2: the garbage line comes later but does not count.
    std::optional<RegValue> value = document.FindValue("K", "A");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->data, (std::vector<BYTE>{2, 0, 0, 0}));
    // The rewrite lands on the entry that was read, not on the earlier one.
    ASSERT_TRUE(document.SetValue("K", "A", Bytes(REG_DWORD, {9, 0, 0, 0})));
    // The replaced line takes the caller's spelling, so "a" becomes "A". The garbage line stays
    // last and still does not hide the new value.
    EXPECT_EQ(document.Serialise(),
              "REGEDIT4\n\n[k]\n\"A\"=dword:00000001\n\n[K]\n\"A\"=dword:00000009\n\"A\"=dword:garbage\n");
}

TEST(RegDocument, KeysExistThroughTheirSubkeys) {
    RegDocument document = RegDocument::Parse("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver]\n");
    EXPECT_TRUE(document.HasKey("HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver"));
    // No section names this key; it exists because a longer path passes through it, whatever the
    // case.
    EXPECT_TRUE(document.HasKey("hkey_current_user\\software\\VELTRANE"));
    // A match has to end at a backslash or at the end of the path, so part of a name is not a key.
    EXPECT_FALSE(document.HasKey("HKEY_CURRENT_USER\\Software\\velt"));
    EXPECT_FALSE(document.HasKey("HKEY_CURRENT_USER\\Software\\veltrane\\qpr_saver\\Sub"));
}

TEST(RegDocument, ValuesOutsideAnyKeyAndMalformedLinesAreNotFound) {
    RegDocument document = RegDocument::Parse(
        "\"LumoCount\"=dword:00000004\n[K]\n\"LumoCount\"=dword:\n\"RandomSeed\"=hex:zz\n[broken\n");
    EXPECT_FALSE(document.FindValue("K", "LumoCount"));
    EXPECT_FALSE(document.FindValue("K", "RandomSeed"));
    // An empty path must not reach the value standing before the first section.
    EXPECT_FALSE(document.FindValue("", "LumoCount"));
    // A file without its header gets one when written, and keeps its text.
    ASSERT_TRUE(document.SetValue("K", "LumoCount", Bytes(REG_DWORD, {2, 0, 0, 0})));
    // "[broken" has no closing bracket, so it does not end section K, and the new value goes below
    // it and still belongs to K. The malformed LumoCount line is kept, not replaced.
    EXPECT_EQ(document.Serialise(),
              "REGEDIT4\n\n\"LumoCount\"=dword:00000004\n[K]\n\"LumoCount\"=dword:\n\"RandomSeed\"=hex:zz\n"
              "[broken\n\"LumoCount\"=dword:00000002\n");
}

TEST(RegDocument, RefusesNamesAndPathsThatWouldBreakTheFormat) {
    RegDocument document = RegDocument::Parse("");
    // A line break in a name would split the value's line in two.
    EXPECT_FALSE(document.SetValue("K", "two\nlines", Bytes(REG_DWORD, {1, 0, 0, 0})));
    // Written out, this path would open a second section.
    EXPECT_FALSE(document.SetValue("K\n[Evil]", "A", Bytes(REG_DWORD, {1, 0, 0, 0})));
    // [-K] is the notation for deleting a key, so a path may not begin with a minus.
    EXPECT_FALSE(document.AddKey("-K"));
    EXPECT_FALSE(document.AddKey(""));
    // The refused calls leave no trace: just the header and its blank line are written.
    EXPECT_EQ(document.Serialise(), "REGEDIT4\n\n");
}

TEST(RegDocument, SurvivesArbitraryBytes) {
    std::string noise;
    // 131 is odd, so the values run through all 256 bytes before repeating, 16 times over, with
    // zeros, line feeds and carriage returns among them.
    for (int i = 0; i < 4096; ++i) noise.push_back(char((i * 131 + 17) % 256));
    noise += "\n\"A\"=hex:01,\\";  // a continuation that never ends
    RegDocument document = RegDocument::Parse(noise);
    ASSERT_TRUE(document.SetValue("K", "A", Bytes(REG_DWORD, {1, 0, 0, 0})));
    RegDocument reread = RegDocument::Parse(document.Serialise());
    ASSERT_TRUE(reread.FindValue("K", "A"));
    // The start of the noise is still there unchanged, so unreadable text is carried along and not
    // dropped.
    EXPECT_NE(document.Serialise().find(noise.substr(0, 100)), std::string::npos);
}

TEST(RegDocument, ReadsAndKeepsLinesEndedByCarriageReturnsAlone) {
    // The list is continued across a lone carriage return too, so a backslash before one has to
    // work as before a line feed.
    RegDocument document = RegDocument::Parse("REGEDIT4\r\r[K]\r\"A\"=dword:00000001\r\"L\"=hex:01,\\\r  02\r");
    std::optional<RegValue> a = document.FindValue("K", "A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->data, (std::vector<BYTE>{1, 0, 0, 0}));
    ASSERT_TRUE(document.FindValue("K", "L"));
    EXPECT_EQ(document.FindValue("K", "L")->data, (std::vector<BYTE>{1, 2}));
    ASSERT_TRUE(document.SetValue("K", "B", Bytes(REG_DWORD, {2, 0, 0, 0})));
    EXPECT_EQ(document.Serialise(),
              "REGEDIT4\r\r[K]\r\"A\"=dword:00000001\r\"L\"=hex:01,\\\r  02\r\"B\"=dword:00000002\r");
}

TEST(RegDocument, AVersion5HeaderIsKeptAsTheHeader) {
    RegDocument document = RegDocument::Parse("Windows Registry Editor Version 5.00\r\n\r\n[K]\r\n");
    ASSERT_TRUE(document.SetValue("K", "A", Bytes(REG_DWORD, {1, 0, 0, 0})));
    // The longer header counts as one, so no REGEDIT4 line is put in front of it.
    EXPECT_EQ(document.Serialise(), "Windows Registry Editor Version 5.00\r\n\r\n[K]\r\n\"A\"=dword:00000001\r\n");
}

// The label also becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores.
struct StoreShapeCase {
    const char* label;
    std::string line;
};

class DocumentMemoryTest : public ::testing::TestWithParam<StoreShapeCase> {};

// A document holds little more than the text it was read from, whatever
// the lines are, so a large file costs memory in proportion to its bytes.
TEST_P(DocumentMemoryTest, HoldsAFewBytesPerByteRead) {
    std::string text = "REGEDIT4\n\n[K]\n";
    while (text.size() < 1024 * 1024) text += GetParam().line;
    RegDocument document = RegDocument::Parse(text);
    // For one-byte lines this allows eight bytes a line, so a separate 32-byte record for each
    // blank line would already fail.
    EXPECT_LE(document.HeldBytes(), 8 * text.size()) << GetParam().label;
    // The document must still take and find a value at this size, whatever the filler.
    ASSERT_TRUE(document.SetValue("K", "LumoCount", Bytes(REG_DWORD, {2, 0, 0, 0})));
    EXPECT_TRUE(document.FindValue("K", "LumoCount"));
}

// The shortest lines put the most lines into a megabyte and so test the cost per line. The
// alternating shape keeps the limit from resting on long runs of one kind.
INSTANTIATE_TEST_SUITE_P(Shapes, DocumentMemoryTest,
                         ::testing::Values(StoreShapeCase{"blank", "\n"}, StoreShapeCase{"crlf_blank", "\r\n"},
                                           StoreShapeCase{"cr_blank", "\r"}, StoreShapeCase{"other", "x\n"},
                                           StoreShapeCase{"other_and_blank", "x\n\n"},
                                           StoreShapeCase{"value", "\"A\"=dword:00000001\n"},
                                           StoreShapeCase{"section", "[K]\n"}),
                         [](const ::testing::TestParamInfo<StoreShapeCase>& info) {
                             return std::string(info.param.label);
                         });
