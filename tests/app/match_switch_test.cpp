// Which one-letter switch an argument names.
#include <gtest/gtest.h>

#include "app/command_line.h"

TEST(MatchSwitch, FirstLetterAfterOneOptionalDashOrSlash) {
    const struct {
        const char* argument;
        const char* letter;
        int matches;
    } cases[] = {
        {"/S", "s", 1},
        {"-s", "s", 1},
        {"s", "s", 1},
        {"Screen", "s", 1},
        {"/s:1234", "s", 1},
        {"/c:1234", "c", 1},
        {"/c:1234", "s", 0},
        {"-C", "c", 1},
        {"/p", "p", 1},
        {"A", "a", 1},
        {"/a", "s", 0},
        {"--s", "s", 0},  // only one leading dash is skipped
        {"//s", "s", 0},
        {"-/s", "s", 0},
        {"-", "s", 0},
        {"/", "s", 0},
        {"", "s", 0},
        {" s", "s", 0},
        {"x", "s", 0},
        {"\xEF\xBD\x93", "s", 0},      // full-width "s": a multi-byte character
        {"/\xE3\x82\xB9", "s", 0},     // katakana after a slash
        {"\x83\x58", "s", 0},          // a double-byte character of a Japanese code page
        {"\xC5\x9B", "s", 0},          // "s" with an accent
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchSwitch(c.argument, c.letter), c.matches) << '"' << c.argument << "\" vs " << c.letter;
}

TEST(MatchSwitch, EmptyArgumentNamesNoLetter) {
    for (const char* letter : {"c", "p", "s", "a"}) {
        EXPECT_EQ(MatchSwitch("", letter), 0);
        EXPECT_EQ(MatchSwitch(nullptr, letter), 0);
    }
}
