// Seeds of saver windows started together.
#include "saver/instance_seed.h"

namespace {

// A 64-bit finaliser (as in SplitMix64): every input bit reaches every
// output bit, so neighbouring identities give unrelated seeds.
uint64_t Mix(uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

}  // namespace

uint32_t InstanceSalt(uint64_t identity, uint32_t finerClock) {
    uint32_t salt = uint32_t(Mix(Mix(identity) ^ finerClock) >> 32);
    return salt != 0 ? salt : 1;
}

uint32_t InstanceSeed(uint32_t clockSeconds, uint32_t salt) {
    if (salt == 0) return clockSeconds;
    return uint32_t(Mix((uint64_t(salt) << 32) | clockSeconds));
}
