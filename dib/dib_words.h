// Internal to the image library: four 32-bit words handled as one value,
// for colour tables. The compiler turns it into one vector register where
// the processor has them and into plain words where not. Values of it are
// moved in and out with memcpy, so any alignment will do and the sanitizers
// check each sixteen-byte access once instead of four times; they are never
// passed or returned by value, whose calling convention differs between
// processors with vector registers and without.
#pragma once

#include <cstdint>

namespace dib {

using Words4 = uint32_t __attribute__((vector_size(16)));

}  // namespace dib
