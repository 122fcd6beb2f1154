// The generator's exact sequence, its range and its replay from a seed.
#include <gtest/gtest.h>

#include "anim/random.h"

// Seeds the generator and checks its first three values after seed 1, the range of 100,000 values
// from the highest seed, and that one seed gives the same five values twice.
TEST(Random, SeedOneStartsWithFortyOne) {
    SeedRandom(1);
    EXPECT_EQ(NextRandom(), 41);
    EXPECT_EQ(NextRandom(), 18467);
    EXPECT_EQ(NextRandom(), 6334);
}

TEST(Random, ValuesStayWithinFifteenBitsAcrossTheStateWrap) {
    SeedRandom(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        int32_t value = NextRandom();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

TEST(Random, ReseedingRepeatsTheSequence) {
    SeedRandom(1102);
    int32_t first[5];
    for (int32_t& value : first) value = NextRandom();
    SeedRandom(1102);
    for (int32_t value : first) EXPECT_EQ(NextRandom(), value);
}
