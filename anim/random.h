// The process-wide random generator of the animation: a 32-bit linear
// congruential generator whose exact sequence decides what the characters do.
#pragma once

#include <cstdint>

// Advances the state (x * 214013 + 2531011 mod 2^32) and returns bits 16-30.
int32_t NextRandom();
void SeedRandom(uint32_t seed);
// The state itself: seeding with it later replays the draws from here on.
uint32_t RandomState();
