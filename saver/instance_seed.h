// The random generator's seed for a saver window. The only window of a run
// takes the clock's seconds. Where several start in the same second (one
// window per monitor, or one hack process per monitor under a daemon),
// each mixes in something of its own, so that no two show the same
// animation.
#pragma once

#include <cstdint>

// What sets one window apart from the others started with it, never 0:
// its identity (a monitor's number, a host window with the process id)
// and a clock finer than seconds.
uint32_t InstanceSalt(uint64_t identity, uint32_t finerClock);

// The seconds alone for salt 0; otherwise both, mixed.
uint32_t InstanceSeed(uint32_t clockSeconds, uint32_t salt);
