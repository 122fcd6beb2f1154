// The animation's random generator. Its exact sequence is part of the
// behaviour: the order of draws decides what the characters do.
#include "anim/random.h"

namespace {
uint32_t randomState = 1;
}

void SeedRandom(uint32_t seed) { randomState = seed; }

uint32_t RandomState() { return randomState; }

int32_t NextRandom() {
    randomState = randomState * 214013u + 2531011u;
    return int32_t((randomState >> 16) & 0x7FFF);
}
