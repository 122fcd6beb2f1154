// The rule for an unsigned number typed into a dialog's edit field.
#include <gtest/gtest.h>

#include "platform/framework/afx_ddx_parse.h"

// Runs each text of the table through ParseDdxUnsigned as a test of its own and checks both the
// verdict and the output variable. The accepted rows have one run of decimal digits that fits in
// 32 bits, with only spaces or tabs around it. The value column counts for accepted rows alone,
// since a refused text must leave the output untouched.
struct ParseCase {
    const char* text;
    bool accepted;
    UINT value;
};

class DdxParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DdxParseTest, AcceptsOnlyOneUnsignedNumber) {
    const ParseCase& c = GetParam();
    // No row expects 12345, so a write on refusal shows: after "4294967296" it must still be here,
    // not 0.
    UINT value = 12345;
    EXPECT_EQ(lumo::ParseDdxUnsigned(c.text, &value), c.accepted) << '"' << c.text << '"';
    EXPECT_EQ(value, c.accepted ? c.value : 12345u) << '"' << c.text << '"';
}

// Cases are named by position, text0 for "7", so a row inserted in the middle renames those after
// it.
INSTANTIATE_TEST_SUITE_P(
    Texts, DdxParseTest,
    ::testing::Values(ParseCase{"7", true, 7},
                      ParseCase{" 7 ", true, 7},
                      ParseCase{"\t 7\t ", true, 7},
                      ParseCase{"0", true, 0},
                      ParseCase{"000", true, 0},
                      ParseCase{"007", true, 7},
                      ParseCase{"10", true, 10},
                      ParseCase{"4294967295", true, 4294967295u},
                      ParseCase{"4294967296", false, 0},  // beyond 32 bits: refused, not wrapped
                      ParseCase{"99999999999999999999", false, 0},
                      ParseCase{"-3", false, 0},
                      ParseCase{"-0", false, 0},
                      ParseCase{" -3", false, 0},
                      ParseCase{"+3", false, 0},
                      ParseCase{"abc", false, 0},
                      ParseCase{"4x", false, 0},
                      ParseCase{"4 5", false, 0},
                      ParseCase{"", false, 0},
                      ParseCase{"   ", false, 0},
                      ParseCase{"\n7", false, 0},
                      ParseCase{"7\n", false, 0},
                      ParseCase{"０", false, 0},  // a full-width digit is not a digit
                      ParseCase{"0x10", false, 0},
                      // Only the first 31 characters are read: what lies beyond them does not count.
                      ParseCase{"                              7", true, 7},
                      ParseCase{"                               7", false, 0},
                      ParseCase{"                              7x", true, 7}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return "text" + std::to_string(info.index); });
