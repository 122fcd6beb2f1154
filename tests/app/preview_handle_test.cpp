// The preview switch's host handle read from its text.
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace {

// Goes through intptr_t, so a negative number keeps its sign across the full width of a pointer.
HWND Handle(intptr_t value) { return reinterpret_cast<HWND>(value); }

}  // namespace

// Leading white space and a single sign are accepted, then digits up to the first other character.
// "0x1F" therefore stops at the x and gives 0, and "+-5" has no digit after its sign.
TEST(PreviewHandle, ReadsASignedDecimalNumber) {
    const struct {
        const char* text;
        intptr_t handle;
    } cases[] = {
        {"1234", 1234},
        {"0", 0},
        {"  \t\n42", 42},
        {"+42", 42},
        {"-7", -7},
        {"12abc", 12},
        {"00077", 77},
        {"12 34", 12},
        {"abc", 0},
        {"", 0},
        {"+", 0},
        {"-", 0},
        {"+-5", 0},
        {"- 5", 0},
        {"0x1F", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(PreviewHandleFromText(c.text), Handle(c.handle)) << '"' << c.text << '"';
}

// 4294967295 has all 32 bits set and reads as -1; 2147483648 has only the top bit set and reads as
// the smallest 32-bit value, written as a subtraction because 2147483648 does not fit an int.
TEST(PreviewHandle, UnsignedThirtyTwoBitValuesAreSignExtendedLikeHandles) {
    EXPECT_EQ(PreviewHandleFromText("4294967295"), Handle(-1));
    EXPECT_EQ(PreviewHandleFromText("2147483648"), Handle(-2147483647 - 1));
}

// The first two texts lie one past each end of the accepted range, -2147483648 to 4294967295.
TEST(PreviewHandle, NumbersBeyondThirtyTwoBitsNameNoWindow) {
    const char* cases[] = {
        "4294967296",
        "-2147483649",
        "99999999999999999999999999999999999999",
        "-99999999999999999999999999999999999999",
        "18446744073709551617",  // 2^64 + 1: would wrap in 64 bits
    };
    for (const char* text : cases) EXPECT_EQ(PreviewHandleFromText(text), nullptr) << text;
}

TEST(PreviewHandle, NullTextNamesNoWindow) { EXPECT_EQ(PreviewHandleFromText(nullptr), nullptr); }
